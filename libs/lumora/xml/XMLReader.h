#pragma once

#include "lumora/io/IReadFile.h"
#include "lumora/xml/IIrrXMLReader.h"
#include "lumora/xml/XMLTextLoader.h"

#include <boost/intrusive_ptr.hpp>

#include <string>
#include <vector>

namespace lumora {
namespace io {

// The pull reader over a text loaded whole at creation. Malformed markup gives the nodes its rules give;
// a text that ends inside a construct stops there without reading past its end. Names and values are
// read in place: each ends in a zero written over the character after it (a quote, '=', '>' or a blank
// already passed), and entities are replaced inside the value, which only ever shrinks. Only a text
// node, which ends at the next tag's '<', is copied.
template <class char_type, class super_class>
class CXMLReaderImpl : public IIrrXMLReader<char_type, super_class> {
public:
    using string_type = std::basic_string<char_type>;

    struct SAttribute {
        const char_type* Name;  // in the text
        const char_type* Value; // in the text
    };

    // Loads the file from its position; a reader that could not load reports no nodes.
    explicit CXMLReaderImpl(IReadFile* file);

    bool read() override;
    bool readNextElement() override;
    EXML_NODE getNodeType() const override { return currentNodeType_; }
    int getAttributeCount() const override { return static_cast<int>(attributes_.size()); }
    const char_type* getAttributeName(int index) const override;
    const char_type* getAttributeValue(int index) const override;
    const char_type* getAttributeValue(const char_type* name) const override;
    const char_type* getAttributeValueOrEmpty(const char_type* name) const override;
    int getAttributeValueAsInt(const char_type* name) const override;
    int getAttributeValueAsInt(int index) const override;
    float getAttributeValueAsFloat(const char_type* name) const override;
    float getAttributeValueAsFloat(int index) const override;
    const char_type* getNodeName() const override { return nodeName_; }
    const char_type* getNodeData() const override { return nodeName_; }
    bool isEmptyElement() const override { return isEmptyElement_; }
    ETEXT_FORMAT getSourceFormat() const override { return sourceFormat_; }
    ETEXT_FORMAT getParserFormat() const override { return targetFormat_; }

private:
    const SAttribute* findAttribute(const char_type* name) const;
    bool atEnd() const { return *position_ == 0; }
    static char_type* skipTo(char_type* from, char_type a, char_type b = 0);

    bool parseOpeningTag();
    bool parseClosingTag();
    bool parseUnknown();
    bool parseComment(char_type* tagStart);
    void parseCDATA();
    // Replaces the entities of [begin, end) in place and ends the result in a zero.
    static void replaceEntities(char_type* begin, char_type* end);

    XMLText<char_type> text_;
    char_type* position_ = nullptr;
    char_type* textBegin_ = nullptr;
    int textSize_ = 0;
    EXML_NODE currentNodeType_ = XML_NODE_NONE;
    ETEXT_FORMAT sourceFormat_ = TEXT_FORMAT_ASCII;
    ETEXT_FORMAT targetFormat_;
    const char_type* nodeName_;
    string_type textNode_; // the copy a text node's name points at
    bool isEmptyElement_ = false;
    std::vector<SAttribute> attributes_;
    std::vector<SAttribute> parsedAttributes_; // an opening tag's, until it is read whole
};

using CXMLReader = CXMLReaderImpl<wchar_t, IReferenceCounted>;
using CXMLReaderUTF8 = CXMLReaderImpl<char, IReferenceCounted>;

// Counted readers over a file, or null for a null file.
boost::intrusive_ptr<IXMLReaderUTF8> createNarrowXMLReader(IReadFile* file);
boost::intrusive_ptr<IXMLReader> createWideXMLReader(IReadFile* file);

} // namespace io
} // namespace lumora
