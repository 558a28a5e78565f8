/*
 * Stands in for a database mesh by serving buffers, materials and box straight from public fields
 * that a test sets. Subclasses add what a test wants to observe.
 */
#pragma once

#include "lumora/collada/Mesh.h"
#include "lumora/scene/MeshBuffer.h"

#include <boost/intrusive_ptr.hpp>

#include <vector>

namespace lumoratest {

// A scene-database mesh whose buffers, materials and box the test fills in; it has no attribute maps
// and is not cloned.
class DatabaseMeshDouble : public lumora::collada::IMesh {
public:
    boost::intrusive_ptr<lumora::scene::IMesh> clone() const override { return nullptr; }
    uint32_t getMeshBufferCount() const override { return static_cast<uint32_t>(buffers.size()); }
    boost::intrusive_ptr<lumora::scene::CMeshBuffer> getMeshBuffer(uint32_t index) const override {
        // An index past the end gives null instead of failing, so a mesh left unfilled can still
        // be queried.
        return index < buffers.size() ? buffers[index] : nullptr;
    }
    boost::intrusive_ptr<lumora::video::CMaterial> getMaterial(uint32_t index) const override {
        return index < materials.size() ? materials[index] : nullptr;
    }
    boost::intrusive_ptr<lumora::video::CMaterialVertexAttributeMap>
    getMaterialVertexAttributeMap(uint32_t) const override {
        return nullptr;
    }
    // Ignored on purpose of the double's fixed content: materials changes only when the test edits
    // it directly.
    void setMaterial(uint32_t, const boost::intrusive_ptr<lumora::video::CMaterial>&,
                     const boost::intrusive_ptr<lumora::video::CMaterialVertexAttributeMap>&) override {}
    const lumora::core::aabbox3df& getBoundingBox() const override {
        // Counts each read so that a test can see how often the box is asked for; the counter is
        // mutable because this getter is const.
        ++boxQueries;
        return box;
    }
    void setBoundingBox(const lumora::core::aabbox3df& newBox) override { box = newBox; }

    std::vector<boost::intrusive_ptr<lumora::scene::CMeshBuffer>> buffers;
    std::vector<boost::intrusive_ptr<lumora::video::CMaterial>> materials;
    lumora::core::aabbox3df box;
    mutable int boxQueries = 0;
};

} // namespace lumoratest
