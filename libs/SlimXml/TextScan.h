#pragma once

#include <cstddef>

namespace slim {

// True for text that is UTF-8: at least one well-formed multi-byte sequence and no stray high byte.
bool isUtf8(const unsigned char* bytes, size_t size);

// A tag found in a buffer: its content between "<" and ">" (`begin`, `length`; the ">" is at
// begin[length]) and where the "<" stands.
struct Tag {
    char* open;
    char* begin;
    size_t length;
};

// Finds the tag at or after `cursor` before `end` and moves the cursor past it. False when there is
// no further tag, or an empty "<>" ends the text.
bool nextTag(char*& cursor, char* end, Tag& tag);

// Reads an element tag's name and attributes into the node, writing terminating zeros into the
// tag; true when the element is open (has content and a closing tag).
struct XmlNode;
bool parseElementTag(XmlNode& element, const Tag& tag);

} // namespace slim
