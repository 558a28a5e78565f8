/*
 * Builds the bodies of SWF font and text tags as byte strings. Each body function fills its own
 * BitWriter in the field order the format fixes and returns the bytes, so no state passes from one
 * call to the next. Flags go out ahead of the optional fields they announce, and both must follow
 * the same condition or a reader loses its place. Offsets and bit widths that describe later data
 * are worked out before that data is written.
 */
#include "swf/SwfWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace swf {

namespace {

constexpr int kDefineFont = 10;
constexpr int kFontInfo2 = 62;
constexpr int kDefineText2 = 33;
constexpr int kGlyphShapeCode = 22;
constexpr uint8_t kTextRecordType = 0x80;
constexpr int kHalfBias = 16;

enum FontFlags { BOLD = 1, ITALIC = 2, WIDE_CODES = 4, WIDE_OFFSETS = 8, ANSI = 16, HAS_LAYOUT = 128 };
// The same properties sit at other bits than in FontFlags: bold is 2 here but 1 there, so the two
// sets cannot be exchanged.
enum InfoFlags { INFO_WIDE_CODES = 1, INFO_BOLD = 2, INFO_ITALIC = 4, INFO_ANSI = 8 };
enum TextFlags { HAS_X = 1, HAS_Y = 2, HAS_COLOR = 4, HAS_FONT = 8 };

// Every glyph gets a writer of its own, so its shape starts on a byte boundary and the string's
// size can serve directly for the offset tables in fontBody.
std::string glyphShape(const FontGlyph& glyph) {
    BitWriter out;
    writeShapeRecords(out, kGlyphShapeCode, glyph.records, 1, 0);
    return out.data();
}

// A narrow code keeps only the low byte, so codes above 255 need wide. The choice must match the
// wide-codes flag written earlier in the same tag.
void writeCode(BitWriter& out, uint16_t code, bool wide) {
    if (wide)
        out.u16(code);
    else
        out.u8(uint8_t(code));
}

// The length goes first in a single byte and no terminator follows, so a name can have at most 255
// bytes.
void writeName(BitWriter& out, const std::string& name) {
    out.u8(uint8_t(name.size()));
    out.bytes(name);
}

// The SWF FLOAT16 of a normal or zero value: IEEE half precision but with exponent bias 16, rounded
// towards zero.
uint16_t halfFloat(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const uint32_t sign = (bits >> 16) & 0x8000u;
    const int exponent = int((bits >> 23) & 0xFF) - 127 + kHalfBias;
    // Magnitudes below 2^-15 have no normal form here and become a zero that keeps its sign.
    if (value == 0 || exponent <= 0) return uint16_t(sign);
    // From 32768 upwards the result is infinity with the sign kept; NaN ends up here too.
    if (exponent >= 31) return uint16_t(sign | 0x7C00u);
    // The top 10 of the 23 mantissa bits are kept. For 1.0f the exponent is 127 - 127 + 16 = 16
    // and the mantissa 0, which gives 0x4000.
    return uint16_t(sign | uint32_t(exponent) << 10 | ((bits >> 13) & 0x3FFu));
}

} // namespace

std::string fontBody(const Font& font) {
    BitWriter out;
    out.u16(font.id);
    std::vector<std::string> shapes;
    for (const FontGlyph& glyph : font.glyphs)
        shapes.push_back(glyphShape(glyph));
    // The oldest font tag holds only an offset table and the shapes. Offsets count from the start
    // of the table, so two shapes of 5 and 7 bytes get 4 and 9.
    if (font.code == kDefineFont) {
        uint32_t offset = uint32_t(2 * shapes.size());
        for (const std::string& shape : shapes) {
            out.u16(uint16_t(offset));
            offset += uint32_t(shape.size());
        }
        for (const std::string& shape : shapes)
            out.bytes(shape);
        return out.data();
    }
    out.u8(uint8_t((font.bold ? BOLD : 0) | (font.italic ? ITALIC : 0) | (font.wideCodes ? WIDE_CODES : 0) |
                   (font.wideOffsets ? WIDE_OFFSETS : 0) | ANSI | (font.hasLayout ? HAS_LAYOUT : 0)));
    out.u8(0); // language
    writeName(out, font.name);
    out.u16(uint16_t(font.glyphs.size()));
    // Entries of two bytes reach offsets up to 65535; a larger font needs wideOffsets.
    const uint32_t entry = font.wideOffsets ? 4 : 2;
    uint32_t offset = entry * uint32_t(shapes.size() + 1);
    // One pass more than there are shapes: the last entry is the offset of the code table that
    // follows them. With narrow entries, shapes of 5 and 7 bytes give 6, 11 and 18.
    for (size_t i = 0; i <= shapes.size(); ++i) {
        if (font.wideOffsets)
            out.u32(offset);
        else
            out.u16(uint16_t(offset));
        if (i < shapes.size()) offset += uint32_t(shapes[i].size());
    }
    for (const std::string& shape : shapes)
        out.bytes(shape);
    for (const FontGlyph& glyph : font.glyphs)
        writeCode(out, glyph.code, font.wideCodes);
    if (!font.hasLayout) return out.data();
    out.u16(uint16_t(font.ascent));
    out.u16(uint16_t(font.descent));
    out.u16(uint16_t(font.leading));
    for (const FontGlyph& glyph : font.glyphs)
        out.u16(uint16_t(glyph.advance));
    // The layout has a bounds rectangle for each glyph between the advances and the kerning. Empty
    // ones keep the kerning count where a reader expects it.
    for (size_t i = 0; i < font.glyphs.size(); ++i)
        writeRect(out, Rect{});
    out.u16(uint16_t(font.kerning.size()));
    for (const Font::Kerning& k : font.kerning) {
        writeCode(out, k.first, font.wideCodes);
        writeCode(out, k.second, font.wideCodes);
        out.u16(uint16_t(k.adjustment));
    }
    return out.data();
}

std::string fontInfoBody(int code, const Font& font) {
    BitWriter out;
    out.u16(font.id);
    writeName(out, font.name);
    out.u8(uint8_t((font.wideCodes ? INFO_WIDE_CODES : 0) | (font.bold ? INFO_BOLD : 0) |
                   (font.italic ? INFO_ITALIC : 0) | INFO_ANSI));
    if (code == kFontInfo2) out.u8(0); // language
    for (const FontGlyph& glyph : font.glyphs)
        writeCode(out, glyph.code, font.wideCodes);
    return out.data();
}

// The 2-bit hint and 6 zero bits fill one byte. Each glyph then has a zone count, two half floats
// per zone and a mask byte with both axes switched on.
std::string alignZonesBody(uint16_t fontId, int csmHint,
                           const std::vector<std::vector<std::pair<float, float>>>& zones) {
    BitWriter out;
    out.u16(fontId);
    out.bits(uint32_t(csmHint), 2);
    out.bits(0, 6);
    for (const auto& glyph : zones) {
        out.u8(uint8_t(glyph.size()));
        for (const auto& zone : glyph) {
            out.u16(halfFloat(zone.first));
            out.u16(halfFloat(zone.second));
        }
        out.bits(1, 1); // mask X
        out.bits(1, 1); // mask Y
        out.bits(0, 6);
    }
    return out.data();
}

std::string fontNameBody(uint16_t fontId, const std::string& name, const std::string& copyright) {
    BitWriter out;
    out.u16(fontId);
    out.string(name);
    out.string(copyright);
    return out.data();
}

std::string textBody(const Text& text) {
    BitWriter out;
    out.u16(text.id);
    writeRect(out, text.bounds);
    writeMatrix(out, text.matrix);
    // The bit widths stand ahead of the records, so a first pass over all glyphs finds the largest
    // index and collects the advances.
    uint32_t widestIndex = 0;
    std::vector<int32_t> advances;
    for (const TextRecord& record : text.records)
        for (const auto& glyph : record.glyphs) {
            widestIndex = std::max(widestIndex, glyph.first);
            advances.push_back(glyph.second);
        }
    // A positive width from the text wins and must be large enough for every glyph. Otherwise the
    // width is measured, with at least one bit even if all indexes are 0; a largest index of 5
    // takes three.
    const int glyphBits =
        text.glyphBits > 0 ? text.glyphBits : std::max(1, BitWriter::unsignedBitsFor(widestIndex));
    const int advanceBits = text.advanceBits > 0 ? text.advanceBits : BitWriter::signedBitsFor(advances);
    out.u8(uint8_t(glyphBits));
    out.u8(uint8_t(advanceBits));
    for (const TextRecord& record : text.records) {
        // A negative font id means the record names no font; the height is then left out as well,
        // since both depend on the one flag.
        const bool hasFont = record.fontId >= 0;
        out.u8(uint8_t(kTextRecordType | (hasFont ? HAS_FONT : 0) | (record.hasColor ? HAS_COLOR : 0) |
                       (record.hasY ? HAS_Y : 0) | (record.hasX ? HAS_X : 0)));
        if (hasFont) out.u16(uint16_t(record.fontId));
        if (record.hasColor) {
            out.u8(record.rgba[0]);
            out.u8(record.rgba[1]);
            out.u8(record.rgba[2]);
            // Only DefineText2 colours carry alpha.
            if (text.code == kDefineText2) out.u8(record.rgba[3]);
        }
        if (record.hasX) out.u16(uint16_t(record.x));
        if (record.hasY) out.u16(uint16_t(record.y));
        if (hasFont) out.u16(record.height);
        out.u8(uint8_t(record.glyphs.size()));
        for (const auto& glyph : record.glyphs) {
            out.bits(glyph.first, glyphBits);
            out.signedBits(glyph.second, advanceBits);
        }
        // Glyph entries are packed bits, while the next record or the end marker starts on a whole
        // byte.
        out.align();
    }
    // A zero byte ends the list. It cannot be mistaken for a record, whose first byte has
    // kTextRecordType set.
    out.u8(0);
    return out.data();
}

std::string editTextBody(const EditText& field) {
    BitWriter out;
    out.u16(field.id);
    writeRect(out, field.bounds);
    out.align();
    // Sixteen flags, written in array order, fill two bytes. The order is part of the format, and
    // the two constant false entries hold the places of flags that are never set here.
    const bool flags[] = {field.hasText,  field.wordWrap, field.multiline,      field.password,
                          field.readOnly, field.hasColor, field.maxLength >= 0, field.fontId >= 0,
                          false,          field.autoSize, field.hasLayout,      field.noSelect,
                          field.border,   false,          field.html,           field.useOutlines};
    for (bool flag : flags)
        out.bits(flag ? 1 : 0, 1);
    if (field.fontId >= 0) {
        out.u16(uint16_t(field.fontId));
        out.u16(field.height);
    }
    if (field.hasColor)
        for (uint8_t channel : field.rgba)
            out.u8(channel);
    // Zero counts as a limit and is written; only a negative value means there is none.
    if (field.maxLength >= 0) out.u16(uint16_t(field.maxLength));
    if (field.hasLayout) {
        out.u8(field.align);
        out.u16(field.leftMargin);
        out.u16(field.rightMargin);
        out.u16(uint16_t(field.indent));
        out.u16(uint16_t(field.leading));
    }
    // The variable name has no flag, so it is written even when empty; the initial text depends on
    // hasText.
    out.string(field.variable);
    if (field.hasText) out.string(field.text);
    return out.data();
}

std::string csmTextSettingsBody(uint16_t textId, int useFlashType, int gridFit, int32_t thickness,
                                int32_t sharpness) {
    BitWriter out;
    out.u16(textId);
    // The three bit fields add up to 2 + 3 + 3 = 8 bits, so the 32-bit values after them start on
    // a byte boundary.
    out.bits(uint32_t(useFlashType), 2);
    out.bits(uint32_t(gridFit), 3);
    out.bits(0, 3);
    out.u32(uint32_t(thickness));
    out.u32(uint32_t(sharpness));
    out.u8(0);
    return out.data();
}

} // namespace swf
