#pragma once

#include "lumora/math/Color.h"
#include "lumora/math/Vector3d.h"
#include "lumora/video/VertexStreams.h"

#include <cstdint>
#include <cstring>

namespace lumora {
namespace scene {

// Reads and writes one attribute of the vertices in mapped vertex data, at the attribute's stream
// offset and stride. False when the set has no such attribute or no data was mapped.
class CVertexAttributeCursor {
public:
    CVertexAttributeCursor(uint8_t* mapped, const video::CVertexStreams& streams, uint32_t attribute) {
        const video::SVertexStream* stream = streams.getStream(attribute);
        if (mapped && stream && stream->buffer) {
            base_ = mapped + stream->offset;
            stride_ = stream->stride;
        }
    }

    explicit operator bool() const { return base_ != nullptr; }

    core::vector3df getVector3(uint32_t vertex) const {
        float values[3];
        std::memcpy(values, at(vertex), sizeof(values));
        return core::vector3df(values[0], values[1], values[2]);
    }
    void setVector3(uint32_t vertex, const core::vector3df& value) const {
        const float values[3] = {value.X, value.Y, value.Z};
        std::memcpy(at(vertex), values, sizeof(values));
    }
    void getVector2(uint32_t vertex, float& u, float& v) const {
        float values[2];
        std::memcpy(values, at(vertex), sizeof(values));
        u = values[0];
        v = values[1];
    }
    void setVector2(uint32_t vertex, float u, float v) const {
        const float values[2] = {u, v};
        std::memcpy(at(vertex), values, sizeof(values));
    }
    // Red, green, blue and alpha bytes.
    void setColor(uint32_t vertex, const video::SColor& color) const {
        const uint8_t values[4] = {color.r, color.g, color.b, color.a};
        std::memcpy(at(vertex), values, sizeof(values));
    }

private:
    uint8_t* at(uint32_t vertex) const { return base_ + static_cast<size_t>(vertex) * stride_; }

    uint8_t* base_ = nullptr;
    uint32_t stride_ = 0;
};

} // namespace scene
} // namespace lumora
