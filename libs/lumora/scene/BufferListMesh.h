#pragma once

#include "lumora/scene/MeshBufferList.h"

#include <boost/intrusive_ptr.hpp>

namespace lumora {
namespace scene {

// The part every mesh kept as a list of buffers shares: buffers, materials and maps answered from the
// list, and a stored box. `Interface` is the mesh interface the concrete mesh implements.
template <class Interface> class TBufferListMesh : public Interface {
public:
    using Interface::Interface;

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

protected:
    CMeshBufferList buffers_;
    core::aabbox3df box_;
};

} // namespace scene
} // namespace lumora
