#include "plume/text/EditTextCharacterDef.h"

#include "plume/base/Log.h"
#include "plume/base/Stream.h"
#include "plume/movie/MovieDefinition.h"
#include "plume/player/Player.h"
#include "plume/script/ClassIds.h"
#include "plume/text/EditTextCharacter.h"
#include "plume/text/Font.h"

#include <cstring>

namespace plume {

namespace {

constexpr float kTwipsPerPixel = 20;
constexpr char kRunTimeFace[] = "Times New Roman";

} // namespace

EditTextCharacterDef::EditTextCharacterDef(Player* player, MovieDefinition* movieDefinition)
    : CharacterDef(player), movie(movieDefinition) {}

EditTextCharacterDef::EditTextCharacterDef(Player* player, float width, float height)
    : CharacterDef(player), font(new Font(player)) {
    bounds.xMax = width;
    bounds.yMax = height;
    font->setName(String(kRunTimeFace));
}

EditTextCharacterDef::~EditTextCharacterDef() = default;

Character* EditTextCharacterDef::createCharacterInstance(Character* parent, int id) {
    Player* player = getPlayer();
    if (!player) return nullptr;
    if (!font && movie) {
        CharacterDef* def = movie->getCharacterDef(fontId);
        if (def && def->is(CLASS_FONT))
            font = static_cast<Font*>(def);
        else
            logError("error: text style with undefined font; font_id = %d\n", fontId);
    }
    return player->createEditTextCharacter(this, parent, id);
}

void EditTextCharacterDef::read(Stream* in) {
    bounds.read(in);
    in->align();
    const bool hasText = in->readBool();
    wordWrap = in->readBool();
    multiline = in->readBool();
    password = in->readBool();
    readOnly = in->readBool();
    const bool hasColor = in->readBool();
    const bool hasMaxLength = in->readBool();
    const bool hasFont = in->readBool();
    in->readBool(); // has font class: no class name follows in these files
    autoSize = in->readBool();
    const bool hasLayout = in->readBool();
    noSelect = in->readBool();
    border = in->readBool();
    in->readBool(); // was static
    html = in->readBool();
    useOutlines = in->readBool();
    if (hasFont) {
        fontId = in->readU16();
        textHeight = float(in->readU16()) / kTwipsPerPixel;
    }
    if (hasColor) color.readRGBA(in);
    if (hasMaxLength) maxLength = in->readU16();
    if (hasLayout) {
        alignment = in->readU8();
        leftMargin = float(in->readU16()) / kTwipsPerPixel;
        rightMargin = float(in->readU16()) / kTwipsPerPixel;
        indent = float(in->readS16()) / kTwipsPerPixel;
        leading = float(in->readS16()) / kTwipsPerPixel;
    }
    in->readString(&variableName);
    if (hasText) {
        String text;
        in->readString(&text);
        initialText = reduceInitialText(text);
    }
}

String reduceInitialText(const String& text) {
    const char* start = text.c_str();
    const char* close = std::strstr(start, "</");
    if (!close) return text;
    const char* open = close;
    while (open > start && open[-1] != '>')
        --open;
    if (open == start) return text;
    const int length = int(close - open);
    return String(open, length < EditTextCharacterDef::kMaxReducedText
                            ? length
                            : EditTextCharacterDef::kMaxReducedText);
}

} // namespace plume
