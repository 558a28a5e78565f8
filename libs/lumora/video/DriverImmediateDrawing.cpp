// Lines, triangles, boxes, full-screen and 2D quads drawn from the caller's arrays through the driver's
// immediate-drawing buffers, and the clipping of textured screen rectangles.
#include "lumora/core/ProcessBufferHeap.h"
#include "lumora/video/IVideoDriver.h"

#include <algorithm>
#include <cmath>

namespace lumora {
namespace video {
namespace {

// Colour takes 4 bytes and position 12, so the position starts at byte 4. Reordering the members
// would keep the size, and so pass the assertion, yet break the layout.
struct SColoredVertex {
    SColor Color;
    core::vector3df Position;
};
static_assert(sizeof(SColoredVertex) == 16, "the coloured vertex layout of the immediate streams");

// Members start at bytes 0, 8 and 12; as above, the assertion guards the size but not the order.
struct STexturedVertex {
    float TexCoord[2];
    SColor Color;
    core::vector3df Position;
};
static_assert(sizeof(STexturedVertex) == 24, "the textured vertex layout of the immediate streams");
static_assert(sizeof(core::vector3df) == 12, "positions are three packed floats");

constexpr uint32_t kIndicesPerLine = 2;
constexpr uint16_t kTriangleOutline[] = {0, 1, 1, 2, 2, 0};
constexpr uint16_t kTriangleFilled[] = {0, 1, 2};
constexpr uint32_t kBoxCorners = 8;
// Corner numbers are bits: 1 for the high Y, 2 for the high Z and 4 for the high X. The first four
// pairs run round the high Y face, the next four round the low Y face, and the last four join the
// two.
constexpr uint16_t kBoxEdges[] = {5, 1, 1, 3, 3, 7, 7, 5, 0, 2, 2, 6, 6, 4, 4, 0, 1, 0, 3, 2, 7, 6, 5, 4};
constexpr uint32_t kQuadCorners = 4;
constexpr int32_t kChannelMax = 255;

// Each channel of c moves towards the other's by f (limited to 0..1).
void moveTowards(SColor& c, const SColor& other, float f) {
    const float t = std::min(1.0f, std::max(0.0f, f));
    const auto mix = [t](uint8_t from, uint8_t to) {
        // Fractions are cut off, so halfway from 0 to 255 gives 127. The limit is applied before
        // the cast because a float outside the range of uint8_t has no defined conversion.
        const float value = std::trunc(float(from) * (1.0f - t) + float(to) * t);
        return static_cast<uint8_t>(std::min(float(kChannelMax), std::max(0.0f, value)));
    };
    c = SColor(mix(c.r, other.r), mix(c.g, other.g), mix(c.b, other.b), mix(c.a, other.a));
}

float fraction(int32_t part, int32_t whole) {
    // An empty side yields 0, which leaves texture coordinates and colours where they are.
    return whole != 0 ? float(part) / float(whole) : 0.0f;
}

} // namespace

// Lends an array without copying it, so it must stay alive until the buffer is reset after the
// draw.
void IVideoDriver::borrowArray(IBuffer& buffer, const void* data, uint32_t bytes) {
    // The buffer only reads the array while the draw runs and never frees it.
    buffer.resetClientData(bytes, const_cast<void*>(data), false, false);
    // A new array may lie at the address of the last one with other contents, so the buffer is
    // marked as changed each time.
    buffer.markDirty(0);
}

// Draws from the vertex arrays that the caller has just lent to immediateVertices_, then takes all
// of them back, whichever the set used. Null indices mean the vertices are taken in sequence, and
// indexCount is then the number of vertices.
void IVideoDriver::drawImmediate(EImmediateStreams set, uint32_t vertexCount, const uint16_t* indices,
                                 uint32_t indexCount, uint16_t primitiveType) {
    const boost::intrusive_ptr<CVertexStreams>& streams = immediateStreams_[set];
    if (!streams || !immediateIndices_) return;
    streams->setVertexCount(vertexCount);
    CPrimitiveStream primitives;
    if (indices) {
        borrowArray(*immediateIndices_, indices, indexCount * sizeof(uint16_t));
        primitives.indexBuffer = immediateIndices_;
        primitives.indexType = EIT_16BIT;
    }
    primitives.indexCount = indexCount;
    primitives.firstVertex = 0;
    // One past the last vertex, so the range is 0 to vertexCount - 1.
    primitives.endVertex = vertexCount;
    primitives.primitiveType = primitiveType;
    draw(streams, primitives, nullptr, nullptr);
    // Nothing may read the caller's arrays after the call.
    for (const boost::intrusive_ptr<IBuffer>& buffer : immediateVertices_)
        buffer->resetClientData(0, nullptr, true, false);
    immediateIndices_->resetClientData(0, nullptr, true, false);
}

void IVideoDriver::drawSeparateArrays(const core::vector3df* positions, const SColor* colors,
                                      const uint16_t* indices, uint32_t vertexCount, uint32_t indexCount,
                                      uint16_t primitiveType) {
    // Tested before anything is lent: drawImmediate returns early without streams and would leave
    // the arrays in the buffers.
    if (!immediateStreams_[EIS_SEPARATE] || !positions || !colors || !indices) return;
    // This set reads positions from buffer 0 and colours from buffer 1; the interleaved sets get
    // their whole vertex through buffer 0.
    borrowArray(*immediateVertices_[0], positions, vertexCount * sizeof(core::vector3df));
    borrowArray(*immediateVertices_[1], colors, vertexCount * sizeof(SColor));
    drawImmediate(EIS_SEPARATE, vertexCount, indices, indexCount, primitiveType);
}

void IVideoDriver::draw3DLine(const core::vector3df& start, const core::vector3df& end,
                              const SColor& startColor, const SColor& endColor) {
    if (!immediateStreams_[EIS_COLORED]) return;
    // A local array is enough, because drawImmediate detaches it from the buffer before this
    // method returns.
    const SColoredVertex vertices[] = {{startColor, start}, {endColor, end}};
    borrowArray(*immediateVertices_[0], vertices, sizeof(vertices));
    drawImmediate(EIS_COLORED, 2, nullptr, 2, EPT_LINES);
}

// Needs two indices for each line, and a colour for each vertex rather than for each line.
void IVideoDriver::draw3DLines(const core::vector3df* positions, const uint16_t* indices,
                               const SColor* colors, uint32_t vertexCount, uint32_t lineCount) {
    drawSeparateArrays(positions, colors, indices, vertexCount, kIndicesPerLine * lineCount, EPT_LINES);
}

void IVideoDriver::draw3DTriangle(const core::triangle3df& triangle, const SColor& color, bool filled) {
    const core::vector3df corners[] = {triangle.pointA, triangle.pointB, triangle.pointC};
    const SColor colors[] = {color, color, color};
    // Filled, the three corners make one triangle; otherwise the six outline indices make three
    // lines over the same corners.
    if (filled)
        drawSeparateArrays(corners, colors, kTriangleFilled, 3, 3, EPT_TRIANGLES);
    else
        draw3DLines(corners, kTriangleOutline, colors, 3, 3);
}

void IVideoDriver::draw3DBox(const core::aabbox3df& box, const SColor& color) {
    const core::vector3df& lo = box.MinEdge;
    const core::vector3df& hi = box.MaxEdge;
    const core::vector3df corners[kBoxCorners] = {{lo.X, lo.Y, lo.Z}, {lo.X, hi.Y, lo.Z}, {lo.X, lo.Y, hi.Z},
                                                  {lo.X, hi.Y, hi.Z}, {hi.X, lo.Y, lo.Z}, {hi.X, hi.Y, lo.Z},
                                                  {hi.X, lo.Y, hi.Z}, {hi.X, hi.Y, hi.Z}};
    SColor colors[kBoxCorners];
    std::fill(std::begin(colors), std::end(colors), color);
    // The 24 indices make 12 lines.
    draw3DLines(corners, kBoxEdges, colors, kBoxCorners, sizeof(kBoxEdges) / sizeof(kBoxEdges[0]) / 2);
}

// Pixel positions go out at z 0 under the transforms in force. None is set here, so the caller
// must have a projection that suits pixel coordinates.
void IVideoDriver::draw2DLine(const core::vector2di& start, const core::vector2di& end, const SColor& color) {
    draw3DLine(core::vector3df(float(start.X), float(start.Y), 0.0f),
               core::vector3df(float(end.X), float(end.Y), 0.0f), color, color);
}

void IVideoDriver::draw2DLines(const core::vector2di* points, const uint16_t* indices, const SColor* colors,
                               uint32_t pointCount, uint32_t lineCount) {
    if (!points || pointCount == 0) return;
    // The number of points has no fixed bound, so the converted positions go to the process buffer
    // heap instead of the stack. If that gives nothing, no line is drawn.
    auto* positions =
        static_cast<core::vector3df*>(core::allocProcessBuffer(pointCount * sizeof(core::vector3df)));
    if (!positions) return;
    for (uint32_t i = 0; i < pointCount; ++i)
        positions[i] = core::vector3df(float(points[i].X), float(points[i].Y), 0.0f);
    draw3DLines(positions, indices, colors, pointCount, lineCount);
    // The lines have been drawn and the array detached by now. draw3DLines also returns normally
    // when indices or colours are null, so the release is reached in that case too.
    core::releaseProcessBuffer(positions);
}

// Colours go to the lower left, upper left, lower right and upper right corners, in that order.
// All three transforms are the identity during the draw, so the corners at -1 and 1 are clip
// coordinates that span the whole viewport.
void IVideoDriver::drawFullScreenQuad(const SColor& c1, const SColor& c2, const SColor& c3,
                                      const SColor& c4) {
    if (!immediateStreams_[EIS_TEXTURED]) return;
    static const E_TRANSFORMATION_STATE kOrder[] = {ETS_WORLD, ETS_VIEW, ETS_PROJECTION};
    core::matrix4 saved[ETS_COUNT];
    for (E_TRANSFORMATION_STATE kind : kOrder) {
        saved[kind] = transforms_[kind];
        setTransform(kind, core::matrix4());
    }
    // Strip order: vertices 0, 1, 2 and then 1, 2, 3 form the two triangles. Texture v runs from 0
    // at the top to 1 at the bottom.
    const STexturedVertex vertices[kQuadCorners] = {{{0.0f, 1.0f}, c1, {-1.0f, -1.0f, 0.0f}},
                                                    {{0.0f, 0.0f}, c2, {-1.0f, 1.0f, 0.0f}},
                                                    {{1.0f, 1.0f}, c3, {1.0f, -1.0f, 0.0f}},
                                                    {{1.0f, 0.0f}, c4, {1.0f, 1.0f, 0.0f}}};
    borrowArray(*immediateVertices_[0], vertices, sizeof(vertices));
    drawImmediate(EIS_TEXTURED, kQuadCorners, nullptr, kQuadCorners, EPT_TRIANGLE_STRIP);
    for (E_TRANSFORMATION_STATE kind : kOrder)
        setTransform(kind, saved[kind]);
}

// texCoords holds u0, v0, u1, v1, and the colours go upper left, lower left, lower right, upper
// right. That is the order clipTexturedRectangle works with, so its results can be passed straight
// on.
void IVideoDriver::draw2DQuad(const core::recti& destination, const float (&texCoords)[4],
                              const SColor (&colors)[4]) {
    if (!immediateStreams_[EIS_TEXTURED]) return;
    const float left = float(destination.UpperLeftCorner.X);
    const float top = float(destination.UpperLeftCorner.Y);
    const float right = float(destination.LowerRightCorner.X);
    const float bottom = float(destination.LowerRightCorner.Y);
    const float u0 = texCoords[0], v0 = texCoords[1], u1 = texCoords[2], v1 = texCoords[3];
    // The vertices are in strip order, which is why the colour indices run 2, 3, 1, 0.
    const STexturedVertex vertices[kQuadCorners] = {{{u1, v1}, colors[2], {right, bottom, 0.0f}},
                                                    {{u1, v0}, colors[3], {right, top, 0.0f}},
                                                    {{u0, v1}, colors[1], {left, bottom, 0.0f}},
                                                    {{u0, v0}, colors[0], {left, top, 0.0f}}};
    borrowArray(*immediateVertices_[0], vertices, sizeof(vertices));
    drawImmediate(EIS_TEXTURED, kQuadCorners, nullptr, kQuadCorners, EPT_TRIANGLE_STRIP);
}

// Cuts the rectangle to the clip in place and moves texture coordinates and colours along with it,
// so the visible part looks as it did before. Returns false, with everything unchanged, if nothing
// can be seen. Colours may be null.
bool IVideoDriver::clipTexturedRectangle(core::recti& destination, float (&texCoords)[4],
                                         const core::recti& clip, SColor* colors) {
    core::vector2di& d0 = destination.UpperLeftCorner;
    core::vector2di& d1 = destination.LowerRightCorner;
    const core::vector2di& c0 = clip.UpperLeftCorner;
    const core::vector2di& c1 = clip.LowerRightCorner;
    // An inverted clip shows nothing (and would divide by a zero width below).
    if (c1.X < c0.X || c1.Y < c0.Y) return false;
    // The comparisons are strict, so a rectangle that merely touches the clip passes and ends up
    // with no width or height.
    if (c1.X < d0.X || c1.Y < d0.Y || d1.X < c0.X || d1.Y < c0.Y) return false;
    float& tx0 = texCoords[0];
    float& ty0 = texCoords[1];
    float& tx1 = texCoords[2];
    float& ty1 = texCoords[3];
    // Colours at (x0, y0), (x0, y1), (x1, y1), (x1, y0).
    const auto move = [colors](int to, int from1, int to2, int from2, float f) {
        if (!colors) return;
        // Both corners of the cut side slide towards their neighbours on the opposite side by the
        // same fraction as the texture coordinate.
        const SColor a = colors[from1];
        const SColor b = colors[from2];
        moveTowards(colors[to], a, f);
        moveTowards(colors[to2], b, f);
    };
    // For x from 0 to 100, u from 0 to 1 and a clip from 25 to 75, f is 25 / 100, so u1 becomes
    // 0.75 and the right side 75.
    if (c1.X < d1.X) {
        const float f = fraction(d1.X - c1.X, d1.X - d0.X);
        tx1 += f * (tx0 - tx1);
        move(3, 0, 2, 1, f);
        // Moved last, since the fraction needs the uncut width.
        d1.X = c1.X;
    }
    if (c1.Y < d1.Y) {
        const float f = fraction(d1.Y - c1.Y, d1.Y - d0.Y);
        ty1 += f * (ty0 - ty1);
        move(1, 0, 2, 3, f);
        d1.Y = c1.Y;
    }
    // Works on the rectangle already cut on the right. In the same example f is 25 / 75, a third
    // of the remaining 0.75, so u0 becomes 0.25. Using the original width here would give a wrong
    // coordinate.
    if (d0.X < c0.X) {
        const float f = fraction(c0.X - d0.X, d1.X - d0.X);
        tx0 += f * (tx1 - tx0);
        move(0, 3, 1, 2, f);
        d0.X = c0.X;
    }
    // The top is likewise measured against the height left after the bottom was cut.
    if (d0.Y < c0.Y) {
        const float f = fraction(c0.Y - d0.Y, d1.Y - d0.Y);
        ty0 += f * (ty1 - ty0);
        move(0, 1, 3, 2, f);
        d0.Y = c0.Y;
    }
    return true;
}

} // namespace video
} // namespace lumora
