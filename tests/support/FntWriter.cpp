/*
 * Builds a bitmap font file in memory. writeFnt lays out the glyph records first, noting where
 * each begins, and then puts the header and the offset table in front of them. A glyph's pixels go
 * through fntPackets unless it brings packets of its own, which are copied untouched.
 */
#include "support/FntWriter.h"

#include <algorithm>

namespace testsupport {

namespace {

constexpr size_t kMaxPacket = 128;
constexpr uint8_t kRunFlag = 0x80;
constexpr uint32_t kFixedHeader = 40;
constexpr int kUninterpreted = 12;

void bigEndian32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char((value >> shift) & 0xFF));
}

void bigEndian16(std::string& out, uint16_t value) {
    out.push_back(char(value >> 8));
    out.push_back(char(value & 0xFF));
}

} // namespace

std::string fntPixel(uint32_t rgba) {
    std::string out;
    bigEndian32(out, rgba);
    return out;
}

std::string fntPackets(const std::vector<uint32_t>& pixels) {
    std::string out;
    size_t i = 0;
    while (i < pixels.size()) {
        size_t run = 1;
        while (i + run < pixels.size() && run < kMaxPacket && pixels[i + run] == pixels[i])
            ++run;
        // A repeat packet is the flag bit with the count less one, then the pixel once: three
        // equal pixels give 0x82 and 4 bytes.
        if (run > 1) {
            out.push_back(char(kRunFlag | (run - 1)));
            out += fntPixel(pixels[i]);
            i += run;
            continue;
        }
        size_t literal = 1;
        // A pixel joins the literal only if it is the last or differs from its successor, so a run
        // gets its own packet: A B B gives 0x00 A, then 0x81 B.
        while (i + literal < pixels.size() && literal < kMaxPacket &&
               (i + literal + 1 >= pixels.size() || pixels[i + literal + 1] != pixels[i + literal]))
            ++literal;
        out.push_back(char(literal - 1));
        for (size_t j = 0; j < literal; ++j)
            out += fntPixel(pixels[i + j]);
        i += literal;
    }
    return out;
}

FntFont solidSquareFont(uint32_t code, uint32_t cell) {
    FntFont font;
    font.cellWidth = font.cellHeight = cell;
    font.baseline = cell;
    font.firstCode = code;
    FntGlyph glyph;
    glyph.right = uint16_t(cell - 1);
    glyph.pixels.assign(cell * cell, 0xFFFFFFFF);
    font.glyphs.push_back(glyph);
    return font;
}

std::string writeFnt(const FntFont& font) {
    std::string records;
    std::vector<uint32_t> offsets;
    // The table has one entry more than there are glyphs, so a single glyph puts the first record
    // at 40 + 4 * 2 = 48.
    const uint32_t headerSize = kFixedHeader + 4 * uint32_t(font.glyphs.size() + 1);
    for (const FntGlyph& glyph : font.glyphs) {
        offsets.push_back(headerSize + uint32_t(records.size()));
        // An empty glyph adds no bytes, so its offset equals the next one.
        if (glyph.pixels.empty() && glyph.packets.empty()) continue;
        bigEndian16(records, glyph.left);
        bigEndian16(records, glyph.right);
        records += glyph.packets.empty() ? fntPackets(glyph.pixels) : glyph.packets;
    }
    // The extra entry marks where the last record ends.
    offsets.push_back(headerSize + uint32_t(records.size()));
    std::string out(kUninterpreted, '\0');
    for (uint32_t value : {uint32_t(font.glyphs.size()), font.cellWidth, font.cellHeight, font.baseline,
                           font.nominalSize, font.spacing, font.firstCode})
        bigEndian32(out, value);
    for (uint32_t offset : offsets)
        bigEndian32(out, offset);
    return out + records;
}

} // namespace testsupport
