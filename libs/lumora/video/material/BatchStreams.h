#pragma once

#include "lumora/video/Buffer.h"
#include "lumora/video/PrimitiveStream.h"
#include "lumora/video/VertexAttributes.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace lumora {
namespace video {

class CVertexStreams;
class IVideoDriver;

// How merged geometry lays its attributes out: each attribute goes to one of the groups, each group
// being one interleaved vertex buffer of its own usage.
struct SBatchLayout {
    static constexpr uint32_t kMaxGroups = 4;

    uint8_t Group[EVA_COUNT] = {};
    uint32_t GroupCount = 1;
    E_BUFFER_USAGE Usage[kMaxGroups] = {EBU_STATIC, EBU_STATIC, EBU_STATIC, EBU_STATIC};
};

// A stream set with the source's attributes, each group's attributes interleaved (every component
// aligned to its size, the vertex to the largest) in a new buffer of vertexCount vertices. False, and
// out left empty, when the layout names a group it lacks or a buffer cannot be made.
bool createInterleavedVertexStreams(boost::intrusive_ptr<CVertexStreams>& out, const SBatchLayout& layout,
                                    const CVertexStreams& source, IVideoDriver& driver, uint32_t vertexCount);

// Primitives [first, first + count) of the source as separate triangles into the destination's 16- or
// 32-bit indices from triangle destinationTriangle on, base added to each; an unindexed source is
// numbered from its first vertex. Answers the bytes written (0 for another destination index type or
// an unmappable buffer).
uint32_t appendTriangleList(const CPrimitiveStream& source, uint32_t first, uint32_t count,
                            const CPrimitiveStream& destination, uint32_t destinationTriangle, uint32_t base);

} // namespace video
} // namespace lumora
