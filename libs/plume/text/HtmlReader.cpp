/*
 * Turns a field's HTML text into styled text runs and images on that field. html_reader::parse
 * walks the text once with a stack of attributes whose top styles the text being appended: opening
 * tags that style text push a changed copy, and a closing tag pops one. parse_tag splits a tag
 * into TagAttributes, storing the tag's own name under "name", and the helpers above apply style
 * sheet properties or font attributes to the copy. Breaks and images act at once and push nothing,
 * and unknown opening tags are ignored.
 */
#include "plume/text/HtmlReader.h"

#include "plume/script/ClassIds.h"
#include "plume/text/ASStyleSheet.h"
#include "plume/text/EditTextCharacter.h"
#include "plume/text/Font.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace plume {

namespace {

using Run = EditTextCharacter::TextAttributes;

constexpr int kHexBits = 4;
constexpr int kColorBits = 32;
constexpr int kPercent = 100;

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Other characters count as 0 but still take up a digit's place.
    return 0;
}

// The digits after the first character, the last one lowest.
uint32_t hexAfterFirst(const char* value) {
    // Reads from the end, so "#1A2B" gives 0x1A2B = 6699, and stops after the eight lowest digits.
    // The value must not be empty, since the scan starts at its last character; both callers check
    // first.
    uint32_t color = 0;
    int shift = 0;
    for (const char* at = value + std::strlen(value) - 1; at > value && shift < kColorBits; --at) {
        color |= uint32_t(hexDigit(*at)) << shift;
        shift += kHexBits;
    }
    return color;
}

// A font for a tag: the run's font information with one thing changed, no glyphs of its own.
Font* derivedFont(const Run& run) {
    // A new font is made because the old one may be shared with the enclosing run and text already
    // appended, which must keep their look.
    Font* font = new Font(run.font ? run.font->getPlayer() : nullptr);
    if (run.font) font->copyFontInfo(*run.font);
    return font;
}

// Each font property derives from the run's current font, so family, style and weight add up in
// whatever order they come. Properties not named here are ignored.
void applyStyle(const ASStyleSheet::Style& style, Run* run) {
    for (const auto& property : style.properties) {
        const char* value = property.second.c_str();
        const StringI& name = property.first;
        if (name == String("font-family")) {
            run->font = derivedFont(*run);
            run->font->setName(property.second);
        } else if (name == String("color")) {
            // An empty value keeps the current colour.
            if (*value) run->color = opaqueColor(hexAfterFirst(value));
        } else if (name == String("font-size")) {
            // Leading digits count and a unit is dropped, so "18px" is 18; percentages and signs
            // are not relative here as they are in a font tag.
            run->size = std::atoi(value);
        } else if (name == String("font-style")) {
            run->font = derivedFont(*run);
            // A value other than "italic" turns italics off, so a style can undo what it
            // inherited; weight and decoration work the same way.
            run->font->setItalic(property.second == "italic");
        } else if (name == String("font-weight")) {
            run->font = derivedFont(*run);
            run->font->setBold(property.second == "bold");
        } else if (name == String("text-decoration")) {
            run->underline = property.second == "underline";
        }
    }
}

void applyFontTag(const TagAttributes& attributes, Run* run) {
    if (const String* face = attributes.find("face")) {
        run->font = derivedFont(*run);
        run->font->setName(*face);
    }
    if (const String* color = attributes.find("color"))
        run->color = opaqueColor(parseHtmlColor(color->c_str()));
    // Relative sizes start from the enclosing run's size, so nested tags accumulate.
    if (const String* size = attributes.find("size")) run->size = parseHtmlSize(size->c_str(), run->size);
}

// A missing or non-numeric attribute yields 0.
int intAttribute(const TagAttributes& attributes, const char* name) {
    const String* value = attributes.find(name);
    return value ? std::atoi(value->c_str()) : 0;
}

} // namespace

// A repeated name replaces the earlier value, so names stay unique and find has one answer.
void TagAttributes::set(const String& name, const String& value) {
    for (auto& entry : values_)
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    values_.emplace_back(StringI(name), value);
}

// The result points into the list and holds only until the next set or clear.
const String* TagAttributes::find(const char* name) const {
    const String key(name);
    for (const auto& entry : values_)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

// Without a '#' the text is read as a decimal number, so "255" is 0x0000FF; a lone '#' is 0.
uint32_t parseHtmlColor(const char* value) {
    if (value[0] == '#') return value[1] ? hexAfterFirst(value) : 0;
    return uint32_t(std::atoi(value));
}

int parseHtmlSize(const char* value, int size) {
    const size_t length = std::strlen(value);
    // With a current size of 12, "150%" gives 18, "+2" gives 14, "-2" gives 10 and "20" gives 20,
    // while "0", an empty value or plain words leave 12. The 64-bit type holds the product and the
    // sums before they are clamped.
    int64_t result = size;
    if (std::strchr(value, '%')) {
        const String number(value, int(length) - 1);
        result = int64_t(size) * std::atoi(number.c_str()) / kPercent;
    } else if (value[0] == '+') {
        result = int64_t(size) + std::atoi(value + 1);
    } else if (value[0] == '-') {
        result = int64_t(size) - std::atoi(value + 1);
    } else if (std::atoi(value) > 0) {
        result = std::atoi(value);
    }
    // Sums past the int range saturate; layout brings any size into its own range.
    return int(std::clamp<int64_t>(result, INT32_MIN, INT32_MAX));
}

// False means a closing tag or a value without a complete pair of quotes. Attributes read before
// that point stay set, and parse uses them without looking at the result.
bool html_reader::parse_tag(TagAttributes& attributes, const char* tag) {
    if (tag[0] == '/') return false;
    // The name ends at the first space, else at a slash, so both "br /" and "br/" give "br".
    const char* nameEnd = std::strchr(tag, ' ');
    if (!nameEnd) nameEnd = std::strchr(tag, '/');
    if (!nameEnd) nameEnd = tag + std::strlen(tag);
    attributes.set(String("name"), String(tag, int(nameEnd - tag)));
    for (const char* at = tag; const char* equals = std::strchr(at, '=');) {
        const char* name = equals;
        // Walks back from the '=' to the preceding space to find where the attribute's name
        // starts.
        while (name > tag && name[-1] != ' ')
            --name;
        // The value ends at the same kind of quote that opened it, so the other kind may appear
        // inside.
        const char* quote = std::strpbrk(equals + 1, "\"'");
        const char* close = quote ? std::strchr(quote + 1, *quote) : nullptr;
        if (!close) return false;
        attributes.set(String(name, int(equals - name)), String(quote + 1, int(close - quote - 1)));
        // Resuming after the closing quote keeps an '=' inside a value, as in href="x=1", from
        // being taken for another attribute.
        at = close + 1;
    }
    return true;
}

void html_reader::parse(EditTextCharacter* field) {
    const String& text = field->rawText();
    if (text.length() == 0) return;
    // The bottom entry holds the field's defaults and is not popped, so back() is valid even with
    // surplus closing tags.
    std::vector<Run> stack{field->defaultAttributes()};
    const ASObject* sheetObject = field->styleSheet();
    // The class is checked before the cast; an object of another class counts as no style sheet.
    const ASStyleSheet* sheet = sheetObject && sheetObject->is(CLASS_STYLE_SHEET)
                                    ? static_cast<const ASStyleSheet*>(sheetObject)
                                    : nullptr;
    TagAttributes attributes;
    int paragraphs = 0;
    const char* begin = text.c_str();
    const char* end = begin + text.length();
    const char* at = begin;
    while (at < end) {
        if (*at != '<') {
            const char* next = std::strchr(at, '<');
            const char* runEnd = next ? next : end;
            field->appendText(String(at, int(runEnd - at)), stack.back(), true);
            at = runEnd;
            continue;
        }
        const char* close = std::strchr(at, '>');
        // A '<' that is last or has no '>' after it ends the reading: text already appended stays
        // and the rest is dropped.
        if (at + 1 == end || !close) return;
        if (at[1] == '/') {
            // The closing tag's name is not compared, so the most recent entry goes, whichever tag
            // pushed it.
            if (stack.size() > 1) stack.pop_back();
            at = close + 1;
            continue;
        }
        const int length = int(close - at - 1);
        // An overlong tag is cut for parsing, losing the attributes past the limit, while reading
        // resumes after its real '>'.
        const String tag(at + 1, length < kMaxTagLength ? length : kMaxTagLength);
        at = close + 1;
        attributes.clear();
        parse_tag(attributes, tag.c_str());
        const String* found = attributes.find("name");
        const String name = found ? *found : String();
        Run run = stack.back();
        if (name == "p" || name == "span") {
            // Paragraphs are separated rather than ended by a newline: "<p>a</p><p>b</p>" becomes
            // a, newline, b. The newline takes the enclosing style, not the new paragraph's.
            if (name == "p" && paragraphs++ > 0) field->appendText(String("\n"), stack.back(), true);
            const String* className = attributes.find("class");
            const ASStyleSheet::Style* style = className && sheet ? sheet->findStyle(*className) : nullptr;
            if (style) applyStyle(*style, &run);
            // Pushed even when no style was found, because the closing tag will pop an entry
            // either way.
            stack.push_back(run);
        } else if (name == "font") {
            applyFontTag(attributes, &run);
            stack.push_back(run);
        } else if (name == "b" || name == "i") {
            run.font = derivedFont(run);
            if (name == "b")
                run.font->setBold(true);
            else
                run.font->setItalic(true);
            stack.push_back(run);
        } else if (name == "u") {
            run.underline = true;
            stack.push_back(run);
        } else if (name == "img") {
            const String* source = attributes.find("src");
            // A missing source is passed on as an empty string and missing dimensions as 0.
            field->insertImage(source ? *source : String(), intAttribute(attributes, "width"),
                               intAttribute(attributes, "height"));
        } else if (name == "br") {
            field->appendText(String("\n"), stack.back(), true);
        }
    }
}

} // namespace plume
