/*
 * Parses style sheet text into named styles and looks them up. The reader clears the sheet, then
 * finds each dot, name and braced body, turns the body into a Style and stores it under the name
 * without the dot. Styles and properties sit in lists searched from the front, and setting an
 * existing name replaces its value in place, so the last definition wins.
 */
#include "plume/text/ASStyleSheet.h"

#include "plume/script/ClassIds.h"

#include <cstring>

namespace plume {

namespace {

bool isSpace(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

// Where a property name begins, looking back from its ':'.
bool endsPropertyName(char c) {
    return c == '\t' || c == '\n' || c == ' ' || c == ',' || c == ';' || c == '{';
}

// Returns null when the character is absent or the range is empty; begin must not be past end, as
// the difference becomes an unsigned size.
const char* findIn(const char* begin, const char* end, char c) {
    const void* found = std::memchr(begin, c, size_t(end - begin));
    return static_cast<const char*>(found);
}

} // namespace

void ASStyleSheet::Style::set(const String& name, const String& value) {
    for (auto& property : properties)
        if (property.first == name) {
            property.second = value;
            return;
        }
    properties.emplace_back(StringI(name), value);
}

const String* ASStyleSheet::Style::find(const char* name) const {
    const String key(name);
    for (const auto& property : properties)
        if (property.first == key) return &property.second;
    return nullptr;
}

bool ASStyleSheet::is(int classId) const {
    return classId == CLASS_STYLE_SHEET || ASObject::is(classId);
}

// The pointer leads into the sheet's own list, so it must not be kept across a parse, which clears
// that list.
const ASStyleSheet::Style* ASStyleSheet::findStyle(const String& name) const {
    for (const auto& style : styles_)
        if (style.first == name) return &style.second;
    return nullptr;
}

void ASStyleSheet::setStyle(const String& name, const Style& style) {
    for (auto& entry : styles_)
        if (entry.first == name) {
            entry.second = style;
            return;
        }
    styles_.emplace_back(StringI(name), style);
}

void CSSReader::parse(ASStyleSheet* sheet, const char* text) {
    sheet->clearStyles();
    // The sheet is already cleared here, so null text leaves it empty.
    if (!text) return;
    const char* end = text + std::strlen(text);
    for (const char* at = text; at < end; ++at) {
        if (*at != '.') continue;
        const char* open = findIn(at + 1, end, '{');
        const char* close = open ? findIn(open + 1, end, '}') : nullptr;
        // A rule with no closing brace ends the parse; the styles stored before it stay.
        if (!close) return;
        const char* nameEnd = open;
        while (nameEnd > at + 1 && isSpace(nameEnd[-1]))
            --nameEnd;
        ASStyleSheet::Style style;
        parseStyle(&style, open + 1, close);
        sheet->setStyle(String(at + 1, int(nameEnd - (at + 1))), style);
        // Continues after the body, so a dot inside a value such as 1.5 does not start a new rule.
        at = close;
    }
}

// Works from each colon outwards: back over spaces to the name, forward to the semicolon for the
// value. The body "color : red; size:12" gives color with "red", then size with "12".
void CSSReader::parseStyle(ASStyleSheet::Style* style, const char* begin, const char* end) {
    const char* from = begin;
    while (const char* colon = findIn(from, end, ':')) {
        const char* nameEnd = colon;
        while (nameEnd > begin && isSpace(nameEnd[-1]))
            --nameEnd;
        const char* nameStart = nameEnd;
        while (nameStart > begin && !endsPropertyName(nameStart[-1]))
            --nameStart;
        const char* value = colon + 1;
        while (value < end && *value == ' ')
            ++value;
        const char* valueEnd = findIn(value, end, ';');
        // The last property may lack its semicolon; its value then runs to the end of the body.
        if (!valueEnd) valueEnd = end;
        style->set(String(nameStart, int(nameEnd - nameStart)), String(value, int(valueEnd - value)));
        // The next search starts at the value's end, so a colon inside a value is not taken for
        // another property.
        from = valueEnd;
    }
}

} // namespace plume
