#include "lumora/xml/XMLReader.h"

#include "lumora/core/FastAtof.h"
#include "lumora/core/TextWidth.h"
#include "lumora/io/AttributeText.h"
#include "lumora/xml/XMLTextLoader.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace lumora {
namespace io {
namespace {

// Replacement character first, then the entity without its '&'.
const char* const kEntities[] = {"&amp;", "<lt;", ">gt;", "\"quot;", "'apos;", "\n#10;", "\r#13;"};

template <class C> bool isWhitespace(C c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string toNarrow(const std::string& text) {
    return text;
}

std::string toNarrow(const std::wstring& text) {
    return core::narrow(text.c_str());
}

template <class C> std::basic_string<C> fromAscii(const char* text) {
    std::basic_string<C> result;
    for (; *text; ++text)
        result.push_back(static_cast<C>(*text));
    return result;
}

// The C library's reading of a number, in the classic locale whatever the process's locale is.
float parseClassic(const std::string& text) {
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return static_cast<float>(strtod_l(text.c_str(), nullptr, classic));
}

} // namespace

template <class char_type, class super_class>
CXMLReaderImpl<char_type, super_class>::CXMLReaderImpl(IReadFile* file)
    : targetFormat_(sizeof(char_type) == 1 ? TEXT_FORMAT_UTF8 : TEXT_FORMAT_UTF32_LE) {
    for (const char* entity : kEntities)
        specialCharacters_.push_back(fromAscii<char_type>(entity));
    if (file && loadXMLText(*file, text_, sourceFormat_)) {
        textBegin_ = text_.data();
        textSize_ = static_cast<int>(text_.size());
        position_ = textBegin_;
    }
}

template <class char_type, class super_class> bool CXMLReaderImpl<char_type, super_class>::read() {
    if (isEmptyElement_) {
        // The end of the element written as an empty-element tag.
        currentNodeType_ = XML_NODE_ELEMENT_END;
        isEmptyElement_ = false;
        attributes_.clear();
        return true;
    }
    if (!position_ || position_ - textBegin_ >= textSize_ - 1 || atEnd()) return false;
    const char_type* start = position_;
    position_ = skipTo(position_, '<');
    if (atEnd()) return false; // text after the last tag is never reported
    if (position_ != start) {
        bool blank = position_ - start < 3;
        for (const char_type* c = start; blank && c != position_; ++c)
            blank = isWhitespace(*c);
        if (!blank) {
            currentNodeType_ = XML_NODE_TEXT;
            nodeName_ = replaceEntities(start, position_);
            return true;
        }
    }
    const char_type* tagStart = position_++;
    switch (*position_) {
    case '?':
        return parseUnknown();
    case '/':
        return parseClosingTag();
    case '!':
        if (position_[1] != '[') return parseComment(tagStart);
        parseCDATA();
        return true;
    default:
        return parseOpeningTag();
    }
}

template <class char_type, class super_class> bool CXMLReaderImpl<char_type, super_class>::readNextElement() {
    while (read())
        if (currentNodeType_ == XML_NODE_ELEMENT) return true;
    return false;
}

template <class char_type, class super_class>
const char_type* CXMLReaderImpl<char_type, super_class>::skipTo(const char_type* from, char_type a,
                                                                char_type b) const {
    while (*from != 0 && *from != a && *from != b)
        ++from;
    return from;
}

template <class char_type, class super_class> bool CXMLReaderImpl<char_type, super_class>::parseUnknown() {
    const char_type* close = skipTo(position_, '>');
    if (*close == 0) {
        position_ = close;
        return false;
    }
    currentNodeType_ = XML_NODE_UNKNOWN; // name and attributes stay as they were
    position_ = close + 1;
    return true;
}

template <class char_type, class super_class> bool CXMLReaderImpl<char_type, super_class>::parseClosingTag() {
    const char_type* nameBegin = position_ + 1;
    const char_type* close = skipTo(nameBegin, '>');
    if (*close == 0) {
        position_ = close;
        return false;
    }
    currentNodeType_ = XML_NODE_ELEMENT_END;
    isEmptyElement_ = false;
    attributes_.clear();
    nodeName_.assign(nameBegin, close);
    position_ = close + 1;
    return true;
}

template <class char_type, class super_class>
bool CXMLReaderImpl<char_type, super_class>::parseComment(const char_type* tagStart) {
    int depth = 1;
    const char_type* close = position_ + 1;
    for (; *close != 0; ++close) {
        if (*close == '<') ++depth;
        if (*close == '>' && --depth == 0) break;
    }
    if (*close == 0) {
        position_ = close;
        return false;
    }
    currentNodeType_ = XML_NODE_COMMENT;
    // The text between "<!--" and the two characters before the '>'.
    if (close - tagStart > 6)
        nodeName_.assign(tagStart + 4, close - 2);
    else
        nodeName_.clear();
    position_ = close + 1;
    return true;
}

template <class char_type, class super_class> void CXMLReaderImpl<char_type, super_class>::parseCDATA() {
    const char_type* p = position_;
    for (int skipped = 0; skipped < 8 && *p != 0; ++skipped)
        ++p; // "![CDATA[", not compared
    const char_type* begin = p;
    while (*p != 0 && !(p[0] == ']' && p[1] == ']' && p[2] == '>'))
        ++p;
    currentNodeType_ = XML_NODE_CDATA;
    if (*p == 0) {
        nodeName_.clear();
        position_ = p;
        return;
    }
    nodeName_.assign(begin, p);
    position_ = p + 3;
}

template <class char_type, class super_class> bool CXMLReaderImpl<char_type, super_class>::parseOpeningTag() {
    const char_type* nameEnd = position_;
    while (*nameEnd != 0 && !isWhitespace(*nameEnd) && *nameEnd != '>')
        ++nameEnd;
    string_type name(position_, nameEnd);
    position_ = nameEnd;
    std::vector<SAttribute> attributes;
    bool empty = false;
    for (;;) {
        while (isWhitespace(*position_))
            ++position_;
        if (atEnd()) return false;
        if (*position_ == '/') {
            empty = true;
            ++position_;
            break;
        }
        if (*position_ == '>') break;
        // Attribute name to whitespace or '='; its value between the next quote and the same quote again.
        const char_type* attributeEnd = position_;
        while (*attributeEnd != 0 && !isWhitespace(*attributeEnd) && *attributeEnd != '=')
            ++attributeEnd;
        const char_type* quote = *attributeEnd == 0 ? attributeEnd : skipTo(attributeEnd + 1, '"', '\'');
        const char_type* valueEnd = *quote == 0 ? quote : skipTo(quote + 1, *quote);
        if (*valueEnd == 0) {
            position_ = valueEnd;
            return false;
        }
        attributes.push_back(
            SAttribute{string_type(position_, attributeEnd), replaceEntities(quote + 1, valueEnd)});
        position_ = valueEnd + 1;
    }
    if (atEnd()) return false;
    ++position_;
    if (!name.empty() && name.back() == '/') {
        name.pop_back();
        empty = true;
    }
    currentNodeType_ = XML_NODE_ELEMENT;
    nodeName_ = std::move(name);
    attributes_ = std::move(attributes);
    isEmptyElement_ = empty;
    return true;
}

template <class char_type, class super_class>
typename CXMLReaderImpl<char_type, super_class>::string_type
CXMLReaderImpl<char_type, super_class>::replaceEntities(const char_type* begin, const char_type* end) const {
    const string_type text(begin, end);
    size_t found = text.find('&');
    if (found == string_type::npos) return text;
    const auto length = static_cast<long>(text.size());
    string_type result;
    size_t start = 0;
    // An '&' among the last two characters is not examined.
    while (found != string_type::npos && static_cast<long>(found) < length - 2) {
        bool replaced = false;
        for (const string_type& entity : specialCharacters_) {
            const size_t entityLength = entity.size() - 1;
            if (text.compare(found + 1, entityLength, entity, 1, entityLength) != 0) continue;
            result.append(text, start, found - start);
            result.push_back(entity[0]);
            start = found + 1 + entityLength;
            replaced = true;
            break;
        }
        if (!replaced) {
            result.append(text, start, found - start + 1);
            start = found + 1;
        }
        found = text.find('&', start);
    }
    if (start < text.size()) result.append(text, start, string_type::npos);
    return result;
}

template <class char_type, class super_class>
const typename CXMLReaderImpl<char_type, super_class>::SAttribute*
CXMLReaderImpl<char_type, super_class>::findAttribute(const char_type* name) const {
    if (!name) return nullptr;
    for (const SAttribute& attribute : attributes_)
        if (attribute.Name == name) return &attribute;
    return nullptr;
}

template <class char_type, class super_class>
const char_type* CXMLReaderImpl<char_type, super_class>::getAttributeName(int index) const {
    return index >= 0 && index < getAttributeCount() ? attributes_[index].Name.c_str() : nullptr;
}

template <class char_type, class super_class>
const char_type* CXMLReaderImpl<char_type, super_class>::getAttributeValue(int index) const {
    return index >= 0 && index < getAttributeCount() ? attributes_[index].Value.c_str() : nullptr;
}

template <class char_type, class super_class>
const char_type* CXMLReaderImpl<char_type, super_class>::getAttributeValue(const char_type* name) const {
    const SAttribute* attribute = findAttribute(name);
    return attribute ? attribute->Value.c_str() : nullptr;
}

template <class char_type, class super_class>
const char_type*
CXMLReaderImpl<char_type, super_class>::getAttributeValueOrEmpty(const char_type* name) const {
    const SAttribute* attribute = findAttribute(name);
    return attribute ? attribute->Value.c_str() : emptyString_.c_str();
}

template <class char_type, class super_class>
float CXMLReaderImpl<char_type, super_class>::getAttributeValueAsFloat(const char_type* name) const {
    const SAttribute* attribute = findAttribute(name);
    return attribute ? parseClassic(toNarrow(attribute->Value)) : 0.0f;
}

template <class char_type, class super_class>
float CXMLReaderImpl<char_type, super_class>::getAttributeValueAsFloat(int index) const {
    const char_type* value = getAttributeValue(index);
    if (!value) return 0.0f;
    float result = 0.0f;
    core::fast_atof_move(toNarrow(string_type(value)).c_str(), result);
    return result;
}

template <class char_type, class super_class>
int CXMLReaderImpl<char_type, super_class>::getAttributeValueAsInt(const char_type* name) const {
    return truncateToInt(getAttributeValueAsFloat(name));
}

template <class char_type, class super_class>
int CXMLReaderImpl<char_type, super_class>::getAttributeValueAsInt(int index) const {
    return truncateToInt(getAttributeValueAsFloat(index));
}

template class CXMLReaderImpl<char, IReferenceCounted>;
template class CXMLReaderImpl<wchar_t, IReferenceCounted>;

boost::intrusive_ptr<IXMLReaderUTF8> createNarrowXMLReader(IReadFile* file) {
    return file ? new CXMLReaderUTF8(file) : nullptr;
}

boost::intrusive_ptr<IXMLReader> createWideXMLReader(IReadFile* file) {
    return file ? new CXMLReader(file) : nullptr;
}

} // namespace io
} // namespace lumora
