#include "support/TrueTypeWriter.h"

#include <algorithm>
#include <utility>

namespace testsupport {

namespace {

constexpr uint32_t kVersionOne = 0x00010000;
constexpr uint32_t kHeadMagic = 0x5F0F3CF5;
constexpr uint16_t kHeadFlags = 0x000B; // baseline at 0, left side bearing at 0, integer scaling
constexpr uint16_t kLowestPpem = 8;
constexpr int16_t kLongOffsets = 1;
constexpr uint16_t kWindowsPlatform = 3, kUnicodeBmp = 1, kEnglishUs = 0x409;
constexpr uint16_t kFamilyNameId = 1, kSubfamilyNameId = 2;
constexpr uint16_t kCmapFormat = 4;
constexpr uint32_t kPostFormat3 = 0x00030000;
constexpr uint8_t kOnCurveFlag = 1;
constexpr uint16_t kLastCode = 0xFFFF;

// Big-endian fields, as every TrueType table holds them.
class BigEndian {
public:
    void u8(uint8_t v) { out.push_back(char(v)); }
    void u16(uint16_t v) {
        u8(uint8_t(v >> 8));
        u8(uint8_t(v));
    }
    void s16(int16_t v) { u16(uint16_t(v)); }
    void u32(uint32_t v) {
        u16(uint16_t(v >> 16));
        u16(uint16_t(v));
    }
    void pad4() {
        while (out.size() % 4)
            u8(0);
    }
    std::string out;
};

struct Bounds {
    int16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

Bounds boundsOf(const TrueTypeGlyph& glyph) {
    Bounds b;
    bool first = true;
    for (const auto& contour : glyph.contours)
        for (const TrueTypePoint& p : contour) {
            b.xMin = first ? p.x : std::min(b.xMin, p.x);
            b.yMin = first ? p.y : std::min(b.yMin, p.y);
            b.xMax = first ? p.x : std::max(b.xMax, p.x);
            b.yMax = first ? p.y : std::max(b.yMax, p.y);
            first = false;
        }
    return b;
}

// A simple glyph: contour ends, no instructions, a flag byte a point and word-sized deltas.
std::string glyphData(const TrueTypeGlyph& glyph) {
    BigEndian g;
    if (glyph.contours.empty()) return g.out;
    const Bounds b = boundsOf(glyph);
    g.s16(int16_t(glyph.contours.size()));
    g.s16(b.xMin);
    g.s16(b.yMin);
    g.s16(b.xMax);
    g.s16(b.yMax);
    int last = -1;
    for (const auto& contour : glyph.contours) {
        last += int(contour.size());
        g.u16(uint16_t(last));
    }
    g.u16(0); // instructions
    std::vector<TrueTypePoint> points;
    for (const auto& contour : glyph.contours)
        points.insert(points.end(), contour.begin(), contour.end());
    for (const TrueTypePoint& p : points)
        g.u8(p.onCurve ? kOnCurveFlag : 0);
    int16_t x = 0, y = 0;
    for (const TrueTypePoint& p : points) {
        g.s16(int16_t(p.x - x));
        x = p.x;
    }
    for (const TrueTypePoint& p : points) {
        g.s16(int16_t(p.y - y));
        y = p.y;
    }
    g.pad4();
    return g.out;
}

uint32_t checksum(const std::string& table) {
    std::string padded = table;
    while (padded.size() % 4)
        padded.push_back(0);
    uint32_t sum = 0;
    for (size_t i = 0; i < padded.size(); i += 4)
        sum += uint32_t(uint8_t(padded[i])) << 24 | uint32_t(uint8_t(padded[i + 1])) << 16 |
               uint32_t(uint8_t(padded[i + 2])) << 8 | uint32_t(uint8_t(padded[i + 3]));
    return sum;
}

std::string nameTable(const std::string& family) {
    const std::pair<uint16_t, std::string> names[] = {{kFamilyNameId, family}, {kSubfamilyNameId, "Regular"}};
    BigEndian n;
    n.u16(0);
    n.u16(2);
    n.u16(6 + 2 * 12);
    uint16_t offset = 0;
    for (const auto& name : names) {
        n.u16(kWindowsPlatform);
        n.u16(kUnicodeBmp);
        n.u16(kEnglishUs);
        n.u16(name.first);
        n.u16(uint16_t(2 * name.second.size()));
        n.u16(offset);
        offset = uint16_t(offset + 2 * name.second.size());
    }
    for (const auto& name : names)
        for (char c : name.second)
            n.u16(uint16_t(uint8_t(c)));
    return n.out;
}

// Format 4: a segment for each code, then the closing one.
std::string cmapTable(const std::vector<std::pair<uint16_t, uint16_t>>& codeToGlyph) {
    const uint16_t segments = uint16_t(codeToGlyph.size() + 1);
    uint16_t searchRange = 2, entrySelector = 0;
    while (searchRange * 2 <= 2 * segments) {
        searchRange = uint16_t(searchRange * 2);
        ++entrySelector;
    }
    BigEndian c;
    c.u16(0);
    c.u16(1);
    c.u16(kWindowsPlatform);
    c.u16(kUnicodeBmp);
    c.u32(12);
    c.u16(kCmapFormat);
    c.u16(uint16_t(16 + 8 * segments));
    c.u16(0);
    c.u16(uint16_t(2 * segments));
    c.u16(searchRange);
    c.u16(entrySelector);
    c.u16(uint16_t(2 * segments - searchRange));
    for (const auto& entry : codeToGlyph)
        c.u16(entry.first);
    c.u16(kLastCode);
    c.u16(0);
    for (const auto& entry : codeToGlyph)
        c.u16(entry.first);
    c.u16(kLastCode);
    for (const auto& entry : codeToGlyph)
        c.u16(uint16_t(entry.second - entry.first));
    c.u16(1);
    for (uint16_t i = 0; i < segments; ++i)
        c.u16(0);
    return c.out;
}

} // namespace

std::string trueTypeFile(const TrueTypeFont& font) {
    std::vector<TrueTypeGlyph> glyphs{TrueTypeGlyph{}};
    glyphs.insert(glyphs.end(), font.glyphs.begin(), font.glyphs.end());
    const uint16_t count = uint16_t(glyphs.size());

    BigEndian glyf, loca, hmtx;
    Bounds all;
    uint16_t maxPoints = 0, maxContours = 0, widest = 0;
    for (const TrueTypeGlyph& glyph : glyphs) {
        loca.u32(uint32_t(glyf.out.size()));
        glyf.out += glyphData(glyph);
        const Bounds b = boundsOf(glyph);
        all = {std::min(all.xMin, b.xMin), std::min(all.yMin, b.yMin), std::max(all.xMax, b.xMax),
               std::max(all.yMax, b.yMax)};
        uint16_t points = 0;
        for (const auto& contour : glyph.contours)
            points = uint16_t(points + contour.size());
        maxPoints = std::max(maxPoints, points);
        maxContours = std::max(maxContours, uint16_t(glyph.contours.size()));
        widest = std::max(widest, glyph.advance);
        hmtx.u16(glyph.advance);
        hmtx.s16(b.xMin);
    }
    loca.u32(uint32_t(glyf.out.size()));

    BigEndian head;
    head.u32(kVersionOne);
    head.u32(kVersionOne);
    head.u32(0); // checksum adjustment
    head.u32(kHeadMagic);
    head.u16(kHeadFlags);
    head.u16(font.unitsPerEm);
    for (int i = 0; i < 4; ++i)
        head.u32(0); // created, modified
    head.s16(all.xMin);
    head.s16(all.yMin);
    head.s16(all.xMax);
    head.s16(all.yMax);
    head.u16(0); // style
    head.u16(kLowestPpem);
    head.s16(2); // direction hint
    head.s16(kLongOffsets);
    head.s16(0);

    BigEndian hhea;
    hhea.u32(kVersionOne);
    hhea.s16(font.ascender);
    hhea.s16(font.descender);
    hhea.s16(0); // line gap
    hhea.u16(widest);
    hhea.s16(all.xMin);
    hhea.s16(0);
    hhea.s16(all.xMax);
    hhea.s16(1); // caret rise
    for (int i = 0; i < 7; ++i)
        hhea.s16(0); // caret run and offset, reserved, metric data format
    hhea.u16(count);

    BigEndian maxp;
    maxp.u32(kVersionOne);
    maxp.u16(count);
    maxp.u16(maxPoints);
    maxp.u16(maxContours);
    maxp.u16(0);
    maxp.u16(0);
    maxp.u16(2); // zones
    for (int i = 0; i < 8; ++i)
        maxp.u16(0);

    BigEndian post;
    post.u32(kPostFormat3);
    for (int i = 0; i < 7; ++i)
        post.u32(0);

    std::vector<std::pair<uint16_t, uint16_t>> codes;
    for (uint16_t i = 1; i < count; ++i)
        codes.emplace_back(glyphs[i].code, i);
    std::sort(codes.begin(), codes.end());

    const std::pair<const char*, std::string> tables[] = {
        {"cmap", cmapTable(codes)}, {"glyf", glyf.out}, {"head", head.out}, {"hhea", hhea.out},
        {"hmtx", hmtx.out},         {"loca", loca.out}, {"maxp", maxp.out}, {"name", nameTable(font.family)},
        {"post", post.out}};
    const uint16_t tableCount = uint16_t(sizeof tables / sizeof tables[0]);
    uint16_t searchRange = 1, entrySelector = 0;
    while (searchRange * 2 <= tableCount) {
        searchRange = uint16_t(searchRange * 2);
        ++entrySelector;
    }
    BigEndian file;
    file.u32(kVersionOne);
    file.u16(tableCount);
    file.u16(uint16_t(searchRange * 16));
    file.u16(entrySelector);
    file.u16(uint16_t(tableCount * 16 - searchRange * 16));
    uint32_t offset = 12 + 16 * tableCount;
    for (const auto& table : tables) {
        file.out.append(table.first, 4);
        file.u32(checksum(table.second));
        file.u32(offset);
        file.u32(uint32_t(table.second.size()));
        offset += uint32_t((table.second.size() + 3) / 4 * 4);
    }
    for (const auto& table : tables) {
        file.out += table.second;
        file.pad4();
    }
    return file.out;
}

TrueTypeFont sampleTrueTypeFont() {
    TrueTypeFont font;
    TrueTypeGlyph square{'A', 600, {{{50, 0}, {50, 500}, {550, 500}, {550, 0}}}};
    TrueTypeGlyph curved{'B', 600, {{{50, 0}, {300, 700, false}, {550, 0}}}};
    TrueTypeGlyph ring{
        'C',
        700,
        {{{0, 0}, {0, 600}, {600, 600}, {600, 0}}, {{150, 150}, {450, 150}, {450, 450}, {150, 450}}}};
    TrueTypeGlyph line{'I', 200, {{{100, 0}, {100, 700}, {100, 0}}}};
    font.glyphs = {square, curved, ring, line};
    return font;
}

TrueTypeFont hugeGlyphTrueTypeFont() {
    TrueTypeFont font;
    font.unitsPerEm = 16;
    font.ascender = 14;
    font.descender = -2;
    font.glyphs = {TrueTypeGlyph{'A', 16, {{{0, 0}, {0, 5300}, {5300, 5300}, {5300, 0}}}}};
    return font;
}

} // namespace testsupport
