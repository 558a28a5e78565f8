/*
 * Scans length-bounded text in place for tags and takes them apart without copying. nextTag steps
 * a cursor through the buffer and hands out a Tag of pointers into it; parseElementTag then cuts
 * that tag into name and attribute strings by overwriting delimiters with zeros. The buffer must
 * therefore be writable and outlive the node's use of those strings.
 */
#include "SlimXml/TextScan.h"

#include "SlimXml/XmlNode.h"

#include <cstring>

namespace slim {
namespace {

// Length of the UTF-8 sequence a high byte starts, 0 when it cannot start one.
size_t sequenceLength(unsigned char lead) {
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

char* find(char* from, char* end, char wanted) {
    return from < end ? static_cast<char*>(std::memchr(from, wanted, size_t(end - from))) : nullptr;
}

char* findQuote(char* from, char* end) {
    char* quote = find(from, end, '"');
    return quote ? quote : find(from, end, '\'');
}

char* findText(char* from, char* end, const char* wanted) {
    const size_t length = std::strlen(wanted);
    for (char* at = from; at + length <= end; ++at)
        if (std::memcmp(at, wanted, length) == 0) return at;
    return nullptr;
}

// strchr also matches the terminating zero of `enders`, so a zero byte in the text ends a name
// too.
bool endsName(char c, const char* enders) {
    return std::strchr(enders, c) != nullptr;
}

} // namespace

bool isUtf8(const unsigned char* bytes, size_t size) {
    bool sawSequence = false;
    for (size_t i = 0; i < size;) {
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        const size_t length = sequenceLength(bytes[i]);
        // A sequence cut off by the end fails here, before its missing bytes are read: 0xE2 as the
        // last byte asks for three.
        if (length == 0 || i + length > size) return false;
        for (size_t k = 1; k < length; ++k)
            if ((bytes[i + k] & 0xC0) != 0x80) return false;
        sawSequence = true;
        i += length;
    }
    // Plain ASCII gives false, which is what lets XmlDocument::load accept it.
    return sawSequence;
}

bool nextTag(char*& cursor, char* end, Tag& tag) {
    char* open = find(cursor, end, '<');
    if (!open) return false;
    char* begin = open + 1;
    char* close;
    if (end - begin >= 7 && std::memcmp(begin, "!--", 3) == 0) {
        char* comment = findText(begin + 3, end, "-->");
        if (!comment) return false;
        // findText returns the first dash of "-->", so two further on is its ">".
        close = comment + 2;
    } else {
        close = find(begin, end, '>');
        if (!close || close == begin) return false;
    }
    tag = Tag{open, begin, size_t(close - begin)};
    cursor = close + 1;
    return true;
}

bool parseElementTag(XmlNode& element, const Tag& tag) {
    char* const end = tag.begin + tag.length; // the ">"
    const bool selfClosing = tag.length > 0 && end[-1] == '/';
    char* at = tag.begin;
    while (at < end && !endsName(*at, " /"))
        ++at;
    // Saved before the zero replaces it: in "<br/>" the name stops at "/", so the element is not
    // open; in "<a>" it stops at ">", so it is.
    const char ender = *at;
    *at = '\0';
    element.name = tag.begin;
    if (ender != ' ') return ender == '>';

    for (++at; at < end;) {
        while (at < end && *at == ' ')
            ++at;
        if (at >= end) break;
        char* const name = at;
        while (at < end && !endsName(*at, " /="))
            ++at;
        char* const nameEnd = at;
        char* const valueOpen = findQuote(nameEnd, end);
        if (!valueOpen) break;
        char* const valueClose = findQuote(valueOpen + 1, end);
        if (!valueClose) return true;
        *nameEnd = '\0';
        *valueClose = '\0';
        // Null arguments avoid copies; the fields then point into the buffer and stay unowned. For
        // id="7" the zeros replace "=" and the closing quote, leaving "id" and "7".
        XmlAttribute* attribute = element.addAttribute(nullptr, nullptr);
        attribute->name = name;
        attribute->value = valueOpen + 1;
        at = valueClose + 1;
    }
    return !selfClosing;
}

} // namespace slim
