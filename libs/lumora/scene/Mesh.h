#pragma once

#include "lumora/scene/BufferListMesh.h"
#include "lumora/scene/IMesh.h"
#include "lumora/scene/MeshBuffer.h"

namespace lumora {
namespace scene {

// The plain static mesh.
class CMesh : public TBufferListMesh<IMesh> {
public:
    using SBuffer = CMeshBufferList::SBuffer;

    // A copy sharing the buffers, materials and maps.
    boost::intrusive_ptr<IMesh> clone() const override;

    // Appends a piece; a null buffer is ignored, material and map may be null.
    void addMeshBuffer(const boost::intrusive_ptr<CMeshBuffer>& buffer,
                       const boost::intrusive_ptr<video::CMaterial>& material,
                       const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& attributeMap);
    // The box around the vertex ranges of all buffers; the all-zero box without buffers.
    void recalculateBoundingBox();
};

} // namespace scene
} // namespace lumora
