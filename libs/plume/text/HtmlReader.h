#pragma once

#include "plume/base/String.h"

#include <utility>
#include <vector>

namespace plume {

class EditTextCharacter;

// The attributes of one tag, names without case; "name" holds the tag's name.
class TagAttributes {
public:
    void set(const String& name, const String& value);
    // Null when absent.
    const String* find(const char* name) const;
    void clear() { values_.clear(); }

private:
    std::vector<std::pair<StringI, String>> values_;
};

// Lays out a field's HTML text run by run: tags push and pop run attributes, the text between them goes
// to the field's layout. No document is built; malformed text is laid out as far as it goes.
class html_reader {
public:
    // Longest tag text read.
    static constexpr int kMaxTagLength = 511;

    static void parse(EditTextCharacter* field);
    // The attributes of a tag's text (between '<' and '>'); false for a closing tag or an attribute
    // without quotes.
    static bool parse_tag(TagAttributes& attributes, const char* tag);
};

// "#" and hexadecimal digits read from the last one back, else a decimal number: 0xRRGGBB.
uint32_t parseHtmlColor(const char* value);
// "+n", "-n" and "n%" relative to `size`; a plain value above 0 replaces it.
int parseHtmlSize(const char* value, int size);

} // namespace plume
