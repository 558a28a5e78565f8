#pragma once

#include "lumora/io/IAttributes.h"
#include "lumora/xml/IIrrXMLReader.h"
#include "lumora/xml/XMLWriter.h"

#include <boost/intrusive_ptr.hpp>

namespace lumora {
namespace io {

// Writes an attribute container as XML: one empty element per attribute, named by its kind, with
// nested contexts as "group" elements. Made for one call.
class CXMLAttributesWriter {
public:
    // A null element name means "attributes".
    CXMLAttributesWriter(const boost::intrusive_ptr<CXMLWriter>& writer, bool writeHeader,
                         const wchar_t* elementName = nullptr);
    virtual ~CXMLAttributesWriter() = default;

    virtual bool write(IAttributes* attributes);

private:
    void writeContext(IAttributes* attributes);

    boost::intrusive_ptr<CXMLWriter> writer_;
    bool writeHeader_;
    const wchar_t* elementName_;
};

// Fills a container from the XML form; kinds it does not know are skipped.
class CXMLAttributesReader {
public:
    // With isContext, the reader must stand on the element named elementName ("attributes" when null).
    CXMLAttributesReader(const boost::intrusive_ptr<IXMLReader>& reader, bool isContext,
                         const wchar_t* elementName = nullptr);
    virtual ~CXMLAttributesReader() = default;

    // Clears the container first; false only when the reader is not on the expected element.
    virtual bool read(IAttributes* attributes);

private:
    void readElement(IAttributes* attributes);
    void readStringArray(IAttributes* attributes, const char* name);

    boost::intrusive_ptr<IXMLReader> reader_;
    bool isContext_;
    const wchar_t* elementName_;
};

} // namespace io
} // namespace lumora
