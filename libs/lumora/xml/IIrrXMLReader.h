#pragma once

#include "lumora/core/IReferenceCounted.h"

namespace lumora {
namespace io {

enum EXML_NODE {
    XML_NODE_NONE = 0,        // before the first successful read
    XML_NODE_ELEMENT = 1,     // an opening tag (also an empty-element tag)
    XML_NODE_ELEMENT_END = 2, // a closing tag, or the end reported after an empty element
    XML_NODE_TEXT = 3,        // character data between tags, entities replaced
    XML_NODE_COMMENT = 4,     // text taken raw
    XML_NODE_CDATA = 5,       // text taken raw
    XML_NODE_UNKNOWN = 6,     // a processing instruction or declaration
};

enum ETEXT_FORMAT {
    TEXT_FORMAT_ASCII = 0, // no byte-order mark: taken byte by byte
    TEXT_FORMAT_UTF8 = 1,  // the narrow reader's own format (bytes, no decoding)
    TEXT_FORMAT_UTF16_BE = 2,
    TEXT_FORMAT_UTF16_LE = 3,
    TEXT_FORMAT_UTF32_BE = 4,
    TEXT_FORMAT_UTF32_LE = 5, // the wide reader's own format
};

// A pull reader over a whole text: call read() and inspect the current node. Narrow readers hold bytes,
// wide readers 32-bit code units; neither decodes multi-byte sequences.
template <class char_type, class super_class> class IIrrXMLReader : public virtual super_class {
public:
    virtual bool read() = 0;
    virtual bool readNextElement() = 0;
    virtual EXML_NODE getNodeType() const = 0;
    virtual int getAttributeCount() const = 0;
    virtual const char_type* getAttributeName(int index) const = 0;
    virtual const char_type* getAttributeValue(int index) const = 0;
    virtual const char_type* getAttributeValue(const char_type* name) const = 0;
    virtual const char_type* getAttributeValueOrEmpty(const char_type* name) const = 0;
    virtual int getAttributeValueAsInt(const char_type* name) const = 0;
    virtual int getAttributeValueAsInt(int index) const = 0;
    virtual float getAttributeValueAsFloat(const char_type* name) const = 0;
    virtual float getAttributeValueAsFloat(int index) const = 0;
    virtual const char_type* getNodeName() const = 0;
    virtual const char_type* getNodeData() const = 0;
    virtual bool isEmptyElement() const = 0;
    virtual ETEXT_FORMAT getSourceFormat() const = 0;
    virtual ETEXT_FORMAT getParserFormat() const = 0;
};

using IXMLReader = IIrrXMLReader<wchar_t, IReferenceCounted>;
using IXMLReaderUTF8 = IIrrXMLReader<char, IReferenceCounted>;

} // namespace io
} // namespace lumora
