#pragma once

#include <cstdint>

namespace lumora {
namespace collada {

// Processing buffers of a mesh, modular mesh or particle node: usage, buffer count, keep a client copy.
// (Vertex and index buffer settings are the mesh buffer's scene::SBufferSettings.)
struct SBufferPolicy {
    uint32_t usage;
    uint32_t secondUsage;
    bool flag;
};

} // namespace collada
} // namespace lumora
