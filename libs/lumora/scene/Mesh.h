#pragma once

#include "lumora/scene/IMesh.h"
#include "lumora/scene/MeshBuffer.h"
#include "lumora/scene/MeshBufferList.h"

namespace lumora {
namespace scene {

// The plain static mesh.
class CMesh : public IMesh {
public:
    using SBuffer = CMeshBufferList::SBuffer;

    // A copy sharing the buffers, materials and maps.
    boost::intrusive_ptr<IMesh> clone() const override;
    uint32_t getMeshBufferCount() const override { return buffers_.size(); }
    boost::intrusive_ptr<CMeshBuffer> getMeshBuffer(uint32_t index) const override {
        return buffers_.getMeshBuffer(index);
    }
    boost::intrusive_ptr<video::CMaterial> getMaterial(uint32_t index) const override {
        return buffers_.getMaterial(index);
    }
    boost::intrusive_ptr<video::CMaterialVertexAttributeMap>
    getMaterialVertexAttributeMap(uint32_t index) const override {
        return buffers_.getMaterialVertexAttributeMap(index);
    }
    void setMaterial(uint32_t index, const boost::intrusive_ptr<video::CMaterial>& material,
                     const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& attributeMap) override {
        buffers_.setMaterial(index, material, attributeMap);
    }
    const core::aabbox3df& getBoundingBox() const override { return box_; }
    void setBoundingBox(const core::aabbox3df& box) override { box_ = box; }

    // Appends a piece; a null buffer is ignored, material and map may be null.
    void addMeshBuffer(const boost::intrusive_ptr<CMeshBuffer>& buffer,
                       const boost::intrusive_ptr<video::CMaterial>& material,
                       const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& attributeMap);
    // The box around the vertex ranges of all buffers; the all-zero box without buffers.
    void recalculateBoundingBox();

private:
    CMeshBufferList buffers_;
    core::aabbox3df box_;
};

} // namespace scene
} // namespace lumora
