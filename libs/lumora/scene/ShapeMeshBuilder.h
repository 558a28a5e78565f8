#pragma once

#include "lumora/scene/Mesh.h"
#include "lumora/video/IVideoDriver.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace lumora {
namespace scene {

// A stream of a mapped vertex buffer: its record and the address of its first vertex; data is null
// while the stream is not mapped.
struct SMappedStream {
    const video::SVertexStream* stream = nullptr;
    uint8_t* data = nullptr;
};

// A triangle-list mesh buffer with 16-bit indices: a zero-filled index buffer of indexCount indices and
// one interleaved vertex buffer of vertexCount vertices holding every attribute of the mask.
boost::intrusive_ptr<CMeshBuffer> buildShapeMeshBuffer(uint32_t attributeMask, video::IVideoDriver& driver,
                                                       uint32_t vertexCount, uint32_t indexCount,
                                                       uint32_t usage);

// Maps the requested streams (each output may be null): the position always, the others when the
// buffer has them. Pairs that are mapped already are unmapped first; the caller unmaps each mapped one.
void lockShapeStreams(const CMeshBuffer& buffer, SMappedStream* position, SMappedStream* texCoord0,
                      SMappedStream* normal, SMappedStream* color0, video::E_BUFFER_MAP_ACCESS access);

// A cube of edge length size around the origin, four vertices and two triangles per face.
boost::intrusive_ptr<CMesh> buildCubeMesh(uint32_t attributeMask, video::IVideoDriver& driver, float size,
                                          uint32_t usage);

// A sphere of rings around the y axis, with a pole vertex at each end. Segment counts below 2 become 2,
// and they are cut so that 16-bit indices reach every vertex.
boost::intrusive_ptr<CMesh> buildSphereMesh(uint32_t attributeMask, video::IVideoDriver& driver, float radius,
                                            uint32_t horizontalSegments, uint32_t verticalSegments,
                                            uint32_t usage);

} // namespace scene
} // namespace lumora
