/*
 * Turns the tags of static text into glyph records measured in pixels and passes them on for
 * drawing. The stream fills bounds, matrix and records once; display then hands the records and
 * the text matrix to displayGlyphRecords, with no colour override, glow or blur. The rendering
 * settings come from a tag of their own and are only stored here.
 */
#include "plume/text/TextCharacterDef.h"

#include "plume/base/Log.h"
#include "plume/base/Point.h"
#include "plume/base/Stream.h"
#include "plume/display/Character.h"
#include "plume/movie/MovieDefinition.h"
#include "plume/script/ClassIds.h"
#include "plume/text/Font.h"

namespace plume {

namespace {

constexpr int kDefineText2 = 33;
constexpr float kTwipsPerPixel = 20;
constexpr uint8_t kOpaque = 255;

enum StyleFlags { HAS_X = 1, HAS_Y = 2, HAS_COLOR = 4, HAS_FONT = 8 };

} // namespace

void TextCharacterDef::read(Stream* in, int tagCode) {
    bounds_.read(in);
    matrix_.read(in);
    const int glyphBits = in->readU8();
    const int advanceBits = in->readU8();
    // Font, colour and height stay in force until a later record changes them; the offsets are set
    // anew by each record.
    TextGlyphRecord style;
    for (;;) {
        const uint8_t flags = in->readU8();
        if (flags == 0) break;
        if (flags & HAS_FONT) style.fontId = in->readU16();
        if (flags & HAS_COLOR) {
            if (tagCode == kDefineText2) {
                style.color.readRGBA(in);
            } else {
                style.color.readRGB(in);
                style.color.a = kOpaque;
            }
        }
        style.hasXOffset = (flags & HAS_X) != 0;
        style.xOffset = style.hasXOffset ? float(in->readS16()) / kTwipsPerPixel : 0;
        style.hasYOffset = (flags & HAS_Y) != 0;
        style.yOffset = style.hasYOffset ? float(in->readS16()) / kTwipsPerPixel : 0;
        // The height depends on the font flag but follows the offsets in the stream, so it can't
        // be read along with the font id. 240 twips give 12 pixels.
        if (flags & HAS_FONT) style.textHeight = float(in->readU16()) / kTwipsPerPixel;
        const int count = in->readU8();
        if (count == 0) break;
        TextGlyphRecord record = style;
        record.glyphs.resize(size_t(count));
        for (Glyph& glyph : record.glyphs) {
            glyph.glyphIndex = int16_t(in->readUInt(glyphBits));
            glyph.advance = float(in->readSInt(advanceBits)) / kTwipsPerPixel;
        }
        records_.push_back(std::move(record));
        // Inside an open tag the end of its bytes ends the list, even without a closing zero.
        if (in->getOpenTagCount() > 0 && in->getTagBytesLeft() <= 0) break;
    }
}

void CsmSettings::read(Stream* in) {
    // 2, 3 and 3 bits fill one byte; the last three are read only to keep the stream in step.
    useFlashType = in->readUInt(2) != 0;
    gridFit = int(in->readUInt(3));
    in->readUInt(3);
    thickness = in->readFixed();
    sharpness = in->readFixed();
    in->readU8();
}

void TextCharacterDef::csmTextSetting(Stream* in, int) {
    csm_.read(in);
}

void TextCharacterDef::display(Character* instance) {
    if (!instance->getVisible()) return;
    displayGlyphRecords(instance, records_, movie_, Point(0, 0), nullptr, 0, 0, 0, &matrix_);
}

} // namespace plume
