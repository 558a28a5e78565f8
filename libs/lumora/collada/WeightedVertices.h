#pragma once

#include <cstdint>
#include <cstring>

namespace lumora {
namespace collada {

// A walk over three-float vertex values: a byte pointer and the bytes from one vertex to the next.
template <class Byte> struct SVertexCursor {
    Byte* data;
    uint32_t stride;
};
using SVertexReader = SVertexCursor<const uint8_t>;
using SVertexWriter = SVertexCursor<uint8_t>;

constexpr uint32_t kVertexValueBytes = 12;

// destination = weight x source for count vertices; weight 0 writes nothing, weight 1 copies (one block
// copy when both are packed).
inline void setWeightedVertex(const SVertexWriter& destination, const SVertexReader& source, float weight,
                              uint32_t count) {
    if (weight == 0.0f) return;
    if (weight == 1.0f && destination.stride == kVertexValueBytes && source.stride == kVertexValueBytes) {
        std::memcpy(destination.data, source.data, static_cast<size_t>(count) * kVertexValueBytes);
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        float* out = reinterpret_cast<float*>(destination.data + static_cast<size_t>(destination.stride) * i);
        const float* in =
            reinterpret_cast<const float*>(source.data + static_cast<size_t>(source.stride) * i);
        for (int c = 0; c < 3; ++c)
            out[c] = weight == 1.0f ? in[c] : weight * in[c];
    }
}

// destination += weight x source for count vertices; weight 0 does nothing.
inline void addWeightedVertex(const SVertexWriter& destination, const SVertexReader& source, float weight,
                              uint32_t count) {
    if (weight == 0.0f) return;
    for (uint32_t i = 0; i < count; ++i) {
        float* out = reinterpret_cast<float*>(destination.data + static_cast<size_t>(destination.stride) * i);
        const float* in =
            reinterpret_cast<const float*>(source.data + static_cast<size_t>(source.stride) * i);
        for (int c = 0; c < 3; ++c)
            out[c] += weight == 1.0f ? in[c] : weight * in[c];
    }
}

} // namespace collada
} // namespace lumora
