/*
 * Projects indexed triangles to normalised device coordinates and stores them as a flat run of x,
 * y pairs, six floats for each triangle kept. begin empties the list, add walks the indices and
 * addCorner divides each transformed corner by its w. add does not look at the recording flag, so
 * that test is left to its caller.
 */
#include "plume/render/FrameOccluders.h"

namespace plume {

namespace {

constexpr int kCorners = 3;

bool samePoint(const Vertex& a, const Vertex& b) {
    return a.x == b.x && a.y == b.y;
}

} // namespace

void FrameOccluders::begin() {
    points_.resize(0);
    recording_ = true;
}

void FrameOccluders::addCorner(const Vertex& vertex, const lumora::core::matrix4& m) {
    const float w = m[3] * vertex.x + m[7] * vertex.y + m[11] * vertex.z + m[15];
    points_.push_back((m[0] * vertex.x + m[4] * vertex.y + m[8] * vertex.z + m[12]) / w);
    points_.push_back((m[1] * vertex.x + m[5] * vertex.y + m[9] * vertex.z + m[13]) / w);
}

void FrameOccluders::add(const Vertex* vertices, const uint16_t* indices, int indexCount, bool strip,
                         const lumora::core::matrix4& toClip) {
    // Neighbouring strip triangles share two corners: five indices give three triangles, but as a
    // list only one.
    const int step = strip ? 1 : kCorners;
    for (int first = 0; first + kCorners <= indexCount; first += step) {
        const Vertex& a = vertices[indices[first]];
        const Vertex& b = vertices[indices[first + 1]];
        const Vertex& c = vertices[indices[first + 2]];
        if (samePoint(a, b) || samePoint(b, c) || samePoint(a, c)) continue;
        for (const Vertex* corner : {&a, &b, &c})
            addCorner(*corner, toClip);
    }
}

} // namespace plume
