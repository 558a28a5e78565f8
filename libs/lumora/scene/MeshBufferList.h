#pragma once

#include "lumora/scene/MeshBuffer.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialVertexAttributeMap.h"

#include <boost/intrusive_ptr.hpp>

#include <vector>

namespace lumora {
namespace scene {

// The drawable pieces of a mesh: each a mesh buffer with the material it is drawn with and the
// material's vertex-attribute map. Copies share the buffers, materials and maps; indices outside the
// list answer null and change nothing.
class CMeshBufferList {
public:
    struct SBuffer {
        boost::intrusive_ptr<CMeshBuffer> meshBuffer;
        boost::intrusive_ptr<video::CMaterial> material;
        boost::intrusive_ptr<video::CMaterialVertexAttributeMap> attributeMap;
    };

    uint32_t size() const { return static_cast<uint32_t>(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    void reserve(size_t count) { entries_.reserve(count); }
    void push_back(SBuffer entry) { entries_.push_back(std::move(entry)); }
    const SBuffer& operator[](size_t index) const { return entries_[index]; }
    std::vector<SBuffer>::const_iterator begin() const { return entries_.begin(); }
    std::vector<SBuffer>::const_iterator end() const { return entries_.end(); }

    boost::intrusive_ptr<CMeshBuffer> getMeshBuffer(uint32_t index) const {
        return index < entries_.size() ? entries_[index].meshBuffer : nullptr;
    }
    boost::intrusive_ptr<video::CMaterial> getMaterial(uint32_t index) const {
        return index < entries_.size() ? entries_[index].material : nullptr;
    }
    boost::intrusive_ptr<video::CMaterialVertexAttributeMap>
    getMaterialVertexAttributeMap(uint32_t index) const {
        return index < entries_.size() ? entries_[index].attributeMap : nullptr;
    }
    void setMaterial(uint32_t index, const boost::intrusive_ptr<video::CMaterial>& material,
                     const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& attributeMap) {
        if (index >= entries_.size()) return;
        entries_[index].material = material;
        entries_[index].attributeMap = attributeMap;
    }

private:
    std::vector<SBuffer> entries_;
};

} // namespace scene
} // namespace lumora
