#pragma once

#include "lumora/video/DriverData.h"

#include <cstdint>

namespace lumora {
namespace scene {

class CBatchMesh;

// Attached to an updatable source buffer of a batch: new vertices of the buffer are written again
// into the buffer's segment. The batch mesh keeps the buffer alive and detaches the link before it
// goes.
class CBatchMeshLink : public video::IDriverData {
public:
    CBatchMeshLink(CBatchMesh& mesh, uint32_t segment) : mesh_(&mesh), segment_(segment) {}

    CBatchMesh* getMesh() const { return mesh_; }
    uint32_t getSegment() const { return segment_; }

    void onBufferDeleted() override {}
    void updateVertexData(const video::CVertexStreams& streams, const video::CPrimitiveStream& primitives,
                          uint32_t attributeMask, const video::CMaterial* material,
                          const video::CMaterialVertexAttributeMap* attributeMap,
                          video::IVideoDriver* driver) override;

private:
    CBatchMesh* mesh_;
    uint32_t segment_;
};

} // namespace scene
} // namespace lumora
