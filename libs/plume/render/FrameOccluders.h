#pragma once

#include "plume/base/Array.h"
#include "plume/render/Vertex.h"

#include "lumora/math/Matrix4.h"

#include <cstdint>

namespace plume {

// The triangles of the opaque fills a frame drew straight onto the screen's own target, as x and y per
// corner in normalised device coordinates: nothing drawn there before them shows. Recorded only between
// begin and end; the points keep their memory from frame to frame.
class FrameOccluders {
public:
    void begin();
    void end() { recording_ = false; }
    bool isRecording() const { return recording_; }
    // The triangles of a batch (a strip, or a list, through the indices) under the transformation to
    // clip space; the joins of strips and other degenerate triangles are left out.
    void add(const Vertex* vertices, const uint16_t* indices, int indexCount, bool strip,
             const lumora::core::matrix4& toClip);
    const array<float>& points() const { return points_; }

private:
    void addCorner(const Vertex& vertex, const lumora::core::matrix4& toClip);

    array<float> points_;
    bool recording_ = false;
};

} // namespace plume
