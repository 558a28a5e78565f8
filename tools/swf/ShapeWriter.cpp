/*
 * Turns shape descriptions into the bit-packed body of a shape tag and builds the records of
 * simple rectangles and polygons. A body is the id and bounds, then the styles, then the records;
 * a record that brings new styles goes back through the same style writer. All the writers append
 * to one BitWriter, so the order of calls is the order of the stream. Style indices count from 1,
 * 0 selects none, and a negative index means the record leaves that style alone.
 */
#include "swf/SwfWriter.h"

#include <algorithm>

namespace swf {

namespace {

constexpr int kDefineShape = 2;
constexpr int kDefineShape3 = 32;
constexpr int kDefineShape4 = 83;
constexpr uint8_t kExtendedCount = 255;
constexpr int kIndexBits = 4;
constexpr int kMoveBits = 5;
// Edge widths are stored less this, so the four-bit field covers widths 2 to 17.
constexpr int kEdgeBitsBias = 2;
constexpr uint8_t kFirstBitmapType = 0x40;

// These are the bits of the five-bit field that opens a style record. The parts they announce
// follow from the lowest bit to the highest: position, fill0, fill1, line, new styles.
enum StyleFlag { MOVE_TO = 1, FILL0 = 2, FILL1 = 4, LINE = 8, NEW_STYLES = 16 };

// With the extended form, 254 is one byte, while 300 becomes the byte 255 and then 300 in two
// bytes. 255 itself must take the long form, since that byte is the marker.
void writeShapeCount(BitWriter& out, size_t count, bool extended) {
    if (count >= kExtendedCount && (extended)) {
        out.u8(kExtendedCount);
        out.u16(uint16_t(count));
        return;
    }
    out.u8(uint8_t(count));
}

// The tag code decides the layout: 2 and 22 take three bytes, 32 and 83 add the alpha.
void writeColour(BitWriter& out, const uint8_t rgba[4], int code) {
    out.u8(rgba[0]);
    out.u8(rgba[1]);
    out.u8(rgba[2]);
    if (code >= kDefineShape3) out.u8(rgba[3]);
}

void writeStyles(BitWriter& out, int code, const std::vector<FillStyle>& fills,
                 const std::vector<LineStyle>& lines) {
    writeShapeCount(out, fills.size(), code > kDefineShape);
    for (const FillStyle& fill : fills) {
        out.u8(fill.type);
        if (fill.type >= kFirstBitmapType) {
            out.u16(fill.bitmapId);
            writeMatrix(out, fill.bitmapMatrix);
        } else {
            writeColour(out, fill.rgba, code);
        }
    }
    writeShapeCount(out, lines.size(), true);
    for (const LineStyle& line : lines) {
        out.u16(line.width);
        if (code == kDefineShape4) out.u16(0); // caps, join and flags: none
        writeColour(out, line.rgba, code);
    }
}

// Writes one edge as deltas from the current point, all in one shared width. A delta of (200, 0)
// needs 9 bits with its sign, so 7 is stored as the width, then the two bits for "not general" and
// "not vertical", then 200 alone.
void writeEdge(BitWriter& out, const ShapeRecord& r) {
    out.bits(1, 1);
    if (r.kind == ShapeRecord::CURVE) {
        // A width of 1 would make the stored value negative, so small deltas are widened to 2
        // bits.
        const int n = std::max(kEdgeBitsBias, BitWriter::signedBitsFor({r.cx, r.cy, r.x, r.y}));
        out.bits(0, 1);
        out.bits(uint32_t(n - kEdgeBitsBias), kIndexBits);
        for (int32_t v : {r.cx, r.cy, r.x, r.y})
            out.signedBits(v, n);
        return;
    }
    const int n = std::max(kEdgeBitsBias, BitWriter::signedBitsFor({r.x, r.y}));
    out.bits(1, 1);
    out.bits(uint32_t(n - kEdgeBitsBias), kIndexBits);
    const bool general = r.x != 0 && r.y != 0;
    out.bits(general ? 1 : 0, 1);
    if (general) {
        out.signedBits(r.x, n);
        out.signedBits(r.y, n);
        return;
    }
    // An edge with both deltas zero also comes here and is written as a vertical one of length 0.
    out.bits(r.x == 0 ? 1 : 0, 1); // vertical
    out.signedBits(r.x == 0 ? r.y : r.x, n);
}

} // namespace

// Goes right, down, left and up from the minimum corner, so with y growing downwards the inside is
// on the right of each edge, which is the side fill1 paints. The four deltas add up to zero and
// close the outline. A rectangle without width or height still gets all four edges.
std::vector<ShapeRecord> rectangleRecords(const Rect& twips, int32_t fill1) {
    std::vector<ShapeRecord> records;
    ShapeRecord start;
    start.move = true;
    start.x = twips.xMin;
    start.y = twips.yMin;
    start.fill1 = fill1;
    records.push_back(start);
    const int32_t w = twips.xMax - twips.xMin, h = twips.yMax - twips.yMin;
    for (auto delta : {std::pair<int32_t, int32_t>{w, 0}, {0, h}, {-w, 0}, {0, -h}}) {
        ShapeRecord edge;
        edge.kind = ShapeRecord::STRAIGHT;
        edge.x = delta.first;
        edge.y = delta.second;
        records.push_back(edge);
    }
    return records;
}

Shape Shape::filledRectangle(int code, uint16_t id, const Rect& twips, const uint8_t rgba[4]) {
    Shape shape;
    shape.code = code;
    shape.id = id;
    shape.bounds = twips;
    FillStyle fill;
    std::copy(rgba, rgba + 4, fill.rgba);
    shape.fills.push_back(fill);
    shape.records = rectangleRecords(twips, 1);
    return shape;
}

Shape Shape::filledPolygon(int code, uint16_t id, const std::vector<std::pair<int32_t, int32_t>>& corners,
                           const uint8_t rgba[4]) {
    Shape shape;
    shape.code = code;
    shape.id = id;
    FillStyle fill;
    std::copy(rgba, rgba + 4, fill.rgba);
    shape.fills.push_back(fill);
    // Without corners the shape keeps its fill but has no records, and its bounds stay at their
    // default.
    if (corners.empty()) return shape;
    // Twice the signed area, y growing downwards: positive when the corners turn clockwise on screen,
    // which puts the inside on the edges' right.
    int64_t area = 0;
    Rect bounds{corners[0].first, corners[0].first, corners[0].second, corners[0].second};
    for (size_t i = 0; i < corners.size(); ++i) {
        const auto& a = corners[i];
        const auto& b = corners[(i + 1) % corners.size()];
        // Widened before multiplying, since products of twips can pass 32 bits. For (0,0),
        // (200,0), (200,100) the sum is 20000, so the fill goes on fill1.
        area += int64_t(a.first) * b.second - int64_t(b.first) * a.second;
        bounds.xMin = std::min(bounds.xMin, a.first);
        bounds.xMax = std::max(bounds.xMax, a.first);
        bounds.yMin = std::min(bounds.yMin, a.second);
        bounds.yMax = std::max(bounds.yMax, a.second);
    }
    shape.bounds = bounds;
    ShapeRecord start;
    start.move = true;
    start.x = corners[0].first;
    start.y = corners[0].second;
    (area >= 0 ? start.fill1 : start.fill0) = 1;
    shape.records.push_back(start);
    // Runs one step past the last corner, so that the final edge leads back to the first.
    for (size_t i = 1; i <= corners.size(); ++i) {
        const auto& from = corners[i - 1];
        const auto& to = corners[i % corners.size()];
        ShapeRecord edge;
        edge.kind = ShapeRecord::STRAIGHT;
        edge.x = to.first - from.first;
        edge.y = to.second - from.second;
        // Repeated corners give empty edges, which are dropped; a list that repeats its first
        // corner at the end therefore closes just once.
        if (edge.x != 0 || edge.y != 0) shape.records.push_back(edge);
    }
    return shape;
}

std::string shapeBody(const Shape& shape) {
    BitWriter out;
    out.u16(shape.id);
    writeRect(out, shape.bounds);
    if (shape.code == kDefineShape4) {
        // DefineShape4 has a second rectangle, for the bounds without strokes, and a byte of flags
        // before its styles. Without them a reader would take style bytes in their place.
        writeRect(out, shape.bounds);
        out.u8(0);
    }
    writeStyles(out, shape.code, shape.fills, shape.lines);
    writeShapeRecords(out, shape.code, shape.records, shape.fillBits, shape.lineBits);
    return out.data();
}

// Needs two passes, because the index widths stand before the records: the first finds the largest
// index, the second writes. A highest fill of 3 gives two bits, 4 gives three. A width given by
// the caller wins when above zero and must then be wide enough for the indices.
void writeShapeRecords(BitWriter& out, int code, const std::vector<ShapeRecord>& records, int givenFillBits,
                       int givenLineBits) {
    int32_t fillIndex = 0, lineIndex = 0;
    for (const ShapeRecord& r : records) {
        fillIndex = std::max({fillIndex, r.fill0, r.fill1});
        lineIndex = std::max(lineIndex, r.line);
    }
    const int fillBits = givenFillBits > 0 ? givenFillBits : BitWriter::unsignedBitsFor(uint32_t(fillIndex));
    const int lineBits = givenLineBits > 0 ? givenLineBits : BitWriter::unsignedBitsFor(uint32_t(lineIndex));
    out.bits(uint32_t(fillBits), kIndexBits);
    out.bits(uint32_t(lineBits), kIndexBits);
    for (const ShapeRecord& r : records) {
        if (r.kind != ShapeRecord::STYLE) {
            writeEdge(out, r);
            continue;
        }
        uint32_t flags = (r.move ? MOVE_TO : 0) | (r.fill0 >= 0 ? FILL0 : 0) | (r.fill1 >= 0 ? FILL1 : 0) |
                         (r.line >= 0 ? LINE : 0) | (r.newStyles ? NEW_STYLES : 0);
        // Six zero bits end the shape, so a style record must set at least one flag or the reader
        // stops at it.
        out.bits(0, 1);
        out.bits(flags, 5);
        if (r.move) {
            // The position is measured from the shape's origin, not from the last point, unlike
            // the deltas of edges.
            const int n = BitWriter::signedBitsFor({r.x, r.y});
            out.bits(uint32_t(n), kMoveBits);
            out.signedBits(r.x, n);
            out.signedBits(r.y, n);
        }
        if (r.fill0 >= 0) out.bits(uint32_t(r.fill0), fillBits);
        if (r.fill1 >= 0) out.bits(uint32_t(r.fill1), fillBits);
        if (r.line >= 0) out.bits(uint32_t(r.line), lineBits);
        if (r.newStyles) {
            // Style arrays start on a byte boundary. The widths are stated again after them, as
            // the format requires; they stay the same because the first pass looked at all the
            // records.
            out.align();
            writeStyles(out, code, r.fills, r.lines);
            out.bits(uint32_t(fillBits), kIndexBits);
            out.bits(uint32_t(lineBits), kIndexBits);
        }
    }
    out.bits(0, 6); // end of shape
    out.align();
}

} // namespace swf
