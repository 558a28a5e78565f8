#include "lumora/xml/XMLReader.h"

#include "lumora/core/FastAtof.h"
#include "lumora/core/TextWidth.h"
#include "lumora/io/AttributeText.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace lumora {
namespace io {
namespace {

// Replacement character first, then the entity without its '&'.
const char* const kEntities[] = {"&amp;", "<lt;", ">gt;", "\"quot;", "'apos;", "\n#10;", "\r#13;"};

template <class C> const C kEmptyText[1] = {0};

template <class C> bool isWhitespace(C c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

template <class C> bool sameText(const C* a, const C* b) {
    for (; *a == *b; ++a, ++b)
        if (*a == 0) return true;
    return false;
}

// The entity whose name (after the '&') starts at `at`, with `left` characters to read; null for none.
template <class C> const char* entityAt(const C* at, long left) {
    for (const char* entity : kEntities) {
        const char* name = entity + 1;
        long i = 0;
        while (name[i] != 0 && i < left && at[i] == static_cast<C>(name[i]))
            ++i;
        if (name[i] == 0) return entity;
    }
    return nullptr;
}

// The C library's reading of a number, in the classic locale whatever the process's locale is.
float parseClassic(const char* text) {
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return static_cast<float>(strtod_l(text, nullptr, classic));
}

float parseClassic(const wchar_t* text) {
    return parseClassic(core::narrow(text).c_str());
}

float parseEngine(const char* text) {
    float result = 0.0f;
    core::fast_atof_move(text, result);
    return result;
}

float parseEngine(const wchar_t* text) {
    return parseEngine(core::narrow(text).c_str());
}

} // namespace

template <class char_type, class super_class>
CXMLReaderImpl<char_type, super_class>::CXMLReaderImpl(IReadFile* file)
    : targetFormat_(sizeof(char_type) == 1 ? TEXT_FORMAT_UTF8 : TEXT_FORMAT_UTF32_LE),
      nodeName_(kEmptyText<char_type>) {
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
    char_type* start = position_;
    position_ = skipTo(position_, '<');
    if (atEnd()) return false; // text after the last tag is never reported
    if (position_ != start) {
        bool blank = position_ - start < 3;
        for (const char_type* c = start; blank && c != position_; ++c)
            blank = isWhitespace(*c);
        if (!blank) {
            // The '<' that ends the text is still to be read: the text is copied, not ended in place.
            currentNodeType_ = XML_NODE_TEXT;
            textNode_.assign(start, position_);
            replaceEntities(&textNode_[0], &textNode_[0] + textNode_.size());
            nodeName_ = textNode_.c_str();
            return true;
        }
    }
    char_type* tagStart = position_++;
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
char_type* CXMLReaderImpl<char_type, super_class>::skipTo(char_type* from, char_type a, char_type b) {
    while (*from != 0 && *from != a && *from != b)
        ++from;
    return from;
}

template <class char_type, class super_class> bool CXMLReaderImpl<char_type, super_class>::parseUnknown() {
    char_type* close = skipTo(position_, '>');
    if (*close == 0) {
        position_ = close;
        return false;
    }
    currentNodeType_ = XML_NODE_UNKNOWN; // name and attributes stay as they were
    position_ = close + 1;
    return true;
}

template <class char_type, class super_class> bool CXMLReaderImpl<char_type, super_class>::parseClosingTag() {
    char_type* nameBegin = position_ + 1;
    char_type* close = skipTo(nameBegin, '>');
    if (*close == 0) {
        position_ = close;
        return false;
    }
    currentNodeType_ = XML_NODE_ELEMENT_END;
    isEmptyElement_ = false;
    attributes_.clear();
    *close = 0;
    nodeName_ = nameBegin;
    position_ = close + 1;
    return true;
}

template <class char_type, class super_class>
bool CXMLReaderImpl<char_type, super_class>::parseComment(char_type* tagStart) {
    int depth = 1;
    char_type* close = position_ + 1;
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
    if (close - tagStart > 6) {
        close[-2] = 0;
        nodeName_ = tagStart + 4;
    } else {
        nodeName_ = kEmptyText<char_type>;
    }
    position_ = close + 1;
    return true;
}

template <class char_type, class super_class> void CXMLReaderImpl<char_type, super_class>::parseCDATA() {
    char_type* p = position_;
    for (int skipped = 0; skipped < 8 && *p != 0; ++skipped)
        ++p; // "![CDATA[", not compared
    char_type* begin = p;
    while (*p != 0 && !(p[0] == ']' && p[1] == ']' && p[2] == '>'))
        ++p;
    currentNodeType_ = XML_NODE_CDATA;
    if (*p == 0) {
        nodeName_ = kEmptyText<char_type>;
        position_ = p;
        return;
    }
    *p = 0;
    nodeName_ = begin;
    position_ = p + 3;
}

template <class char_type, class super_class> bool CXMLReaderImpl<char_type, super_class>::parseOpeningTag() {
    char_type* name = position_;
    char_type* nameEnd = position_;
    while (*nameEnd != 0 && !isWhitespace(*nameEnd) && *nameEnd != '>')
        ++nameEnd;
    position_ = nameEnd;
    parsedAttributes_.clear();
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
        char_type* attributeEnd = position_;
        while (*attributeEnd != 0 && !isWhitespace(*attributeEnd) && *attributeEnd != '=')
            ++attributeEnd;
        char_type* quote = *attributeEnd == 0 ? attributeEnd : skipTo(attributeEnd + 1, '"', '\'');
        char_type* valueEnd = quote;
        bool hasEntity = false;
        if (*quote != 0)
            for (++valueEnd; *valueEnd != 0 && *valueEnd != *quote; ++valueEnd)
                hasEntity |= *valueEnd == '&';
        if (*valueEnd == 0) {
            position_ = valueEnd;
            return false;
        }
        // Both ends lie behind the reading position from here on.
        *attributeEnd = 0;
        if (hasEntity)
            replaceEntities(quote + 1, valueEnd);
        else
            *valueEnd = 0;
        parsedAttributes_.push_back(SAttribute{position_, quote + 1});
        position_ = valueEnd + 1;
    }
    if (atEnd()) return false;
    ++position_;
    if (nameEnd != name && nameEnd[-1] == '/') {
        --nameEnd;
        empty = true;
    }
    *nameEnd = 0; // a blank or the '>', both read
    currentNodeType_ = XML_NODE_ELEMENT;
    nodeName_ = name;
    attributes_.swap(parsedAttributes_);
    isEmptyElement_ = empty;
    return true;
}

template <class char_type, class super_class>
void CXMLReaderImpl<char_type, super_class>::replaceEntities(char_type* begin, char_type* end) {
    // An '&' among the last two characters is not examined.
    char_type* const examined = end - begin > 2 ? end - 2 : begin;
    char_type* in = std::find(begin, examined, static_cast<char_type>('&'));
    char_type* out = in;
    for (; in < examined; ++in) {
        const char* entity = *in == '&' ? entityAt(in + 1, end - in - 1) : nullptr;
        if (!entity) {
            *out++ = *in;
            continue;
        }
        *out++ = static_cast<char_type>(entity[0]);
        in += std::strlen(entity) - 1;
    }
    while (in < end)
        *out++ = *in++;
    *out = 0;
}

template <class char_type, class super_class>
const typename CXMLReaderImpl<char_type, super_class>::SAttribute*
CXMLReaderImpl<char_type, super_class>::findAttribute(const char_type* name) const {
    if (!name) return nullptr;
    for (const SAttribute& attribute : attributes_)
        if (sameText(attribute.Name, name)) return &attribute;
    return nullptr;
}

template <class char_type, class super_class>
const char_type* CXMLReaderImpl<char_type, super_class>::getAttributeName(int index) const {
    return index >= 0 && index < getAttributeCount() ? attributes_[index].Name : nullptr;
}

template <class char_type, class super_class>
const char_type* CXMLReaderImpl<char_type, super_class>::getAttributeValue(int index) const {
    return index >= 0 && index < getAttributeCount() ? attributes_[index].Value : nullptr;
}

template <class char_type, class super_class>
const char_type* CXMLReaderImpl<char_type, super_class>::getAttributeValue(const char_type* name) const {
    const SAttribute* attribute = findAttribute(name);
    return attribute ? attribute->Value : nullptr;
}

template <class char_type, class super_class>
const char_type*
CXMLReaderImpl<char_type, super_class>::getAttributeValueOrEmpty(const char_type* name) const {
    const SAttribute* attribute = findAttribute(name);
    return attribute ? attribute->Value : kEmptyText<char_type>;
}

template <class char_type, class super_class>
float CXMLReaderImpl<char_type, super_class>::getAttributeValueAsFloat(const char_type* name) const {
    const SAttribute* attribute = findAttribute(name);
    return attribute ? parseClassic(attribute->Value) : 0.0f;
}

template <class char_type, class super_class>
float CXMLReaderImpl<char_type, super_class>::getAttributeValueAsFloat(int index) const {
    const char_type* value = getAttributeValue(index);
    return value ? parseEngine(value) : 0.0f;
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
