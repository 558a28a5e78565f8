// The morph shape and video stream tags.
#include "swf/SwfWriter.h"

#include <algorithm>

namespace swf {

namespace {

constexpr int kDefineMorphShape2 = 84;
constexpr uint8_t kMorphExtendedCount = 255;
constexpr uint8_t kLinearGradient = 0x10;
constexpr uint8_t kRadialGradient = 0x12;
constexpr uint8_t kMorphFirstBitmapType = 0x40;
constexpr uint8_t kMiterJoin = 2;
constexpr int kReservedFlagBits = 5;

void writeMorphCount(BitWriter& out, size_t count) {
    if (count >= kMorphExtendedCount) {
        out.u8(kMorphExtendedCount);
        out.u16(uint16_t(count));
        return;
    }
    out.u8(uint8_t(count));
}

void writeRgba(BitWriter& out, const uint8_t rgba[4]) {
    for (int i = 0; i < 4; ++i)
        out.u8(rgba[i]);
}

void writeMorphFill(BitWriter& out, const MorphFillStyle& fill) {
    out.u8(fill.type);
    if (fill.type == kLinearGradient || fill.type == kRadialGradient) {
        writeMatrix(out, fill.startMatrix);
        writeMatrix(out, fill.endMatrix);
        out.u8(uint8_t(fill.gradients.size()));
        for (const MorphGradientRecord& record : fill.gradients) {
            out.u8(record.startRatio);
            writeRgba(out, record.startRgba);
            out.u8(record.endRatio);
            writeRgba(out, record.endRgba);
        }
    } else if (fill.type >= kMorphFirstBitmapType) {
        out.u16(fill.bitmapId);
        writeMatrix(out, fill.startMatrix);
        writeMatrix(out, fill.endMatrix);
    } else {
        writeRgba(out, fill.startRgba);
        writeRgba(out, fill.endRgba);
    }
}

void writeMorphLine(BitWriter& out, int code, const MorphLineStyle& line) {
    out.u16(line.startWidth);
    out.u16(line.endWidth);
    if (code == kDefineMorphShape2) {
        out.bits(0, 2); // start cap
        out.bits(line.join, 2);
        out.bits(line.hasFill ? 1 : 0, 1);
        out.bits(0, 3); // no horizontal or vertical scale, pixel hinting
        out.bits(0, kReservedFlagBits);
        out.bits(0, 1); // no close
        out.bits(0, 2); // end cap
        if (line.join == kMiterJoin) out.u16(3 << 8);
        if (line.hasFill) {
            writeMorphFill(out, line.fill);
            return;
        }
    }
    writeRgba(out, line.startRgba);
    writeRgba(out, line.endRgba);
}

} // namespace

MorphShape MorphShape::rectangles(int code, uint16_t id, const Rect& from, const Rect& to,
                                  const uint8_t fromRgba[4], const uint8_t toRgba[4]) {
    MorphShape morph;
    morph.code = code;
    morph.id = id;
    morph.startBounds = from;
    morph.endBounds = to;
    MorphFillStyle fill;
    std::copy(fromRgba, fromRgba + 4, fill.startRgba);
    std::copy(toRgba, toRgba + 4, fill.endRgba);
    morph.fills.push_back(fill);
    morph.startRecords = rectangleRecords(from, 1);
    morph.endRecords = rectangleRecords(to, -1);
    return morph;
}

std::string morphShapeBody(const MorphShape& morph) {
    BitWriter styles;
    writeMorphCount(styles, morph.fills.size());
    for (const MorphFillStyle& fill : morph.fills)
        writeMorphFill(styles, fill);
    writeMorphCount(styles, morph.lines.size());
    for (const MorphLineStyle& line : morph.lines)
        writeMorphLine(styles, morph.code, line);
    BitWriter startEdges;
    writeShapeRecords(startEdges, morph.code, morph.startRecords);
    BitWriter endEdges;
    writeShapeRecords(endEdges, morph.code, morph.endRecords);

    BitWriter out;
    out.u16(morph.id);
    writeRect(out, morph.startBounds);
    writeRect(out, morph.endBounds);
    if (morph.code == kDefineMorphShape2) {
        writeRect(out, morph.startBounds);
        writeRect(out, morph.endBounds);
        out.u8(1); // scaling strokes
    }
    // The offset counts from the end of its own field to the end edges.
    out.u32(uint32_t(styles.data().size() + startEdges.data().size()));
    out.bytes(styles.data());
    out.bytes(startEdges.data());
    out.bytes(endEdges.data());
    return out.data();
}

void TagList::defineVideoStream(uint16_t id, uint16_t frameCount, uint16_t width, uint16_t height,
                                uint8_t deblocking, bool smoothing, uint8_t codecId) {
    BitWriter out;
    out.u16(id);
    out.u16(frameCount);
    out.u16(width);
    out.u16(height);
    out.bits(0, kReservedFlagBits);
    out.bits(deblocking, 2);
    out.bits(smoothing ? 1 : 0, 1);
    out.u8(codecId);
    tag(60, out.data());
}

void TagList::videoFrame(uint16_t streamId, uint16_t frame, const std::string& data) {
    BitWriter out;
    out.u16(streamId);
    out.u16(frame);
    out.bytes(data);
    tag(61, out.data());
}

} // namespace swf
