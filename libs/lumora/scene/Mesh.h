#pragma once

#include "lumora/scene/IMesh.h"
#include "lumora/scene/MeshBuffer.h"

#include <vector>

namespace lumora {
namespace scene {

// The plain static mesh.
class CMesh : public IMesh {
public:
    struct SBuffer {
        boost::intrusive_ptr<CMeshBuffer> meshBuffer;
        boost::intrusive_ptr<video::CMaterial> material;
        boost::intrusive_ptr<video::CMaterialVertexAttributeMap> attributeMap;
    };

    // A copy sharing the buffers, materials and maps.
    boost::intrusive_ptr<IMesh> clone() const override;
    uint32_t getMeshBufferCount() const override { return static_cast<uint32_t>(buffers_.size()); }
    boost::intrusive_ptr<CMeshBuffer> getMeshBuffer(uint32_t index) const override;
    boost::intrusive_ptr<video::CMaterial> getMaterial(uint32_t index) const override;
    boost::intrusive_ptr<video::CMaterialVertexAttributeMap>
    getMaterialVertexAttributeMap(uint32_t index) const override;
    void setMaterial(uint32_t index, const boost::intrusive_ptr<video::CMaterial>& material,
                     const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& attributeMap) override;
    const core::aabbox3df& getBoundingBox() const override { return box_; }
    void setBoundingBox(const core::aabbox3df& box) override { box_ = box; }

    // Appends a piece; a null buffer is ignored, material and map may be null.
    void addMeshBuffer(const boost::intrusive_ptr<CMeshBuffer>& buffer,
                       const boost::intrusive_ptr<video::CMaterial>& material,
                       const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& attributeMap);
    // The box around the vertex ranges of all buffers; the all-zero box without buffers.
    void recalculateBoundingBox();

private:
    std::vector<SBuffer> buffers_;
    core::aabbox3df box_;
};

} // namespace scene
} // namespace lumora
