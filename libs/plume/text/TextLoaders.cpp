/*
 * Connects the text and font tags to the movie's table of characters. Each loader first takes the
 * 16-bit id from the stream and leaves the rest to the object's own reader. The define loaders
 * create a character and add it under that id; the others look up one that is already there, so
 * their tags take effect only after the definition.
 */
#include "plume/text/TextLoaders.h"

#include "plume/base/Log.h"
#include "plume/base/Stream.h"
#include "plume/movie/MovieDefinition.h"
#include "plume/script/ClassIds.h"
#include "plume/text/EditTextCharacterDef.h"
#include "plume/text/Font.h"
#include "plume/text/TextCharacterDef.h"

namespace plume {

namespace {

// Null for an unknown id and also for a character that is no font, which keeps the cast valid.
Font* findFont(MovieDefinitionSub* movie, int id) {
    CharacterDef* def = movie->getCharacterDef(id);
    return def && def->is(CLASS_FONT) ? static_cast<Font*>(def) : nullptr;
}

} // namespace

void defineFontLoader(Stream* in, int tagCode, MovieDefinitionSub* movie) {
    const int id = in->readU16();
    Font* font = new Font(movie->getPlayer());
    font->read(in, tagCode, movie);
    // Added only after reading, so a lookup of this id during the read does not find the
    // half-filled font.
    movie->addCharacter(id, font);
}

void defineFontInfoLoader(Stream* in, int tagCode, MovieDefinitionSub* movie) {
    const int id = in->readU16();
    // The id comes from the file and may name no font; the tag then changes nothing and is logged.
    if (Font* font = findFont(movie, id))
        font->readFontInfo(in, tagCode);
    else
        logError("define_font_info_loader: can't find font w/ id %d\n", id);
}

void defineFontAlignZonesLoader(Stream* in, int tagCode, MovieDefinitionSub* movie) {
    const int id = in->readU16();
    if (Font* font = findFont(movie, id))
        font->readAlignZones(in, tagCode);
    else
        logError("define_font_alignzones: can't find font w/ id %d\n", id);
}

void defineTextLoader(Stream* in, int tagCode, MovieDefinitionSub* movie) {
    const int id = in->readU16();
    TextCharacterDef* text = new TextCharacterDef(movie->getPlayer(), movie);
    text->read(in, tagCode);
    movie->addCharacter(id, text);
}

void defineEditTextLoader(Stream* in, int, MovieDefinitionSub* movie) {
    const int id = in->readU16();
    EditTextCharacterDef* field = new EditTextCharacterDef(movie->getPlayer(), movie);
    field->read(in);
    movie->addCharacter(id, field);
}

void csmTextSettingsLoader(Stream* in, int tagCode, MovieDefinitionSub* movie) {
    const int id = in->readU16();
    // Goes through the virtual method, so no type check is needed; an unknown id is passed over
    // without a message.
    if (CharacterDef* def = movie->getCharacterDef(id)) def->csmTextSetting(in, tagCode);
}

} // namespace plume
