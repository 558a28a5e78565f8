// A text format applied to a field: margins, spacing, colour, size, alignment and the face.
#include "plume/base/String.h"
#include "plume/movie/MovieDefinition.h"
#include "plume/script/ClassIds.h"
#include "plume/script/NumberConversion.h"
#include "plume/text/EditTextCharacter.h"
#include "plume/text/EditTextCharacterDef.h"
#include "plume/text/Font.h"

namespace plume {

namespace {

// A member of a format object: a standard member first, then by name.
bool formatMember(ASObject* format, const char* name, ASValue* out) {
    return format->getNamedMember(String(name), out) && !out->isUndefined();
}

// Leaves `value` alone when the member is absent or undefined, so a format changes just what it
// names.
void readNumber(ASObject* format, const char* name, float* value) {
    ASValue member;
    if (formatMember(format, name, &member)) *value = float(member.toNumber());
}

struct NumberMember {
    const char* name;
    float EditTextCharacter::*field;
};
// Member names and the float fields they set. setTextFormat walks the table, so another plain
// number needs only a row here.
const NumberMember kNumberMembers[] = {
    {"leftMargin", &EditTextCharacter::leftMargin},       {"indent", &EditTextCharacter::indent},
    {"rightMargin", &EditTextCharacter::rightMargin},     {"leading", &EditTextCharacter::leading},
    {"letterSpacing", &EditTextCharacter::letterSpacing}, {"size", &EditTextCharacter::textHeight}};

struct AlignmentName {
    const char* name;
    int alignment;
};
const AlignmentName kAlignments[] = {{"left", EditTextCharacterDef::ALIGN_LEFT},
                                     {"right", EditTextCharacterDef::ALIGN_RIGHT},
                                     {"center", EditTextCharacterDef::ALIGN_CENTER},
                                     {"justify", EditTextCharacterDef::ALIGN_JUSTIFY}};

} // namespace

// Null for a value that is not in the table.
const char* alignmentName(int alignment) {
    for (const AlignmentName& entry : kAlignments)
        if (entry.alignment == alignment) return entry.name;
    return nullptr;
}

// A member the format lacks keeps the field's present value. Numbers are stored unchecked;
// defaultAttributes bounds the size when the text is laid out again at the end.
void EditTextCharacter::setTextFormat(ASObject* format) {
    if (!format) return;
    for (const NumberMember& number : kNumberMembers)
        readNumber(format, number.name, &(this->*number.field));
    ASValue member;
    String buffer;
    if (formatMember(format, "color", &member)) color = opaqueColor(uint32_t(toInt32(member.toNumber())));
    // A name that matches no entry leaves the alignment as it was.
    if (formatMember(format, "align", &member))
        for (const AlignmentName& entry : kAlignments)
            if (member.toString(buffer) == entry.name) alignment = entry.alignment;
    // Any text other than widthOnly turns the setting off.
    if (formatMember(format, "imageWrapping", &member))
        imageWrapWidthOnly = member.toString(buffer) == "widthOnly";
    // The face starts from the current font, so a format with only `bold` keeps the name and the
    // italic style. Without a font it starts from an empty name and neither style.
    String name = font ? font->getName() : String();
    bool bold = font && font->isBold(), italic = font && font->isItalic();
    if (formatMember(format, "font", &member)) name = member.toString(buffer);
    if (formatMember(format, "bold", &member)) bold = member.toBool();
    if (formatMember(format, "italic", &member)) italic = member.toBool();
    // An equal face keeps the font and spares the copy; a missing font never counts as equal.
    const bool same = font && name == font->getName() && bold == font->isBold() && italic == font->isItalic();
    if (!same) {
        MovieDefinition* movie = definition_->movie;
        CharacterDef* exported = movie ? movie->getExportedResource(name) : findExportedResource(name);
        // A copy: the exported font is shared with every other field that uses it.
        Font* styled = new Font(getPlayer());
        // Without an exported font of that name the new font gets just the name and style, with no
        // tables copied.
        if (exported && exported->is(CLASS_FONT)) {
            styled->copyFontInfo(*static_cast<Font*>(exported));
            styled->copyGlyphTables(*static_cast<Font*>(exported));
        }
        // Set after the copy, so that the requested name and style win over whatever the copy
        // brought.
        styled->setName(name);
        styled->setBold(bold);
        styled->setItalic(italic);
        font = styled;
    }
    formatText();
}

} // namespace plume
