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

    // False, with nothing written, for contexts nested more than 256 deep.
    virtual bool write(IAttributes* attributes);

private:
    // Visits the current context and those nested in it depth first, without recursion: open with
    // the context's depth (0 for the current one) when it is entered, close when it is left.
    template <class Open, class Close> void walkContexts(IAttributes* attributes, Open open, Close close);
    // The group element of a named context and its attributes; its closing tag.
    void openContext(IAttributes* attributes);
    void closeContext(IAttributes* attributes);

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

    // Clears the container first; false when there is no reader (a file that did not open) or it is
    // not on the expected element.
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
