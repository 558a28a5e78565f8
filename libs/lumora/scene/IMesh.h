#pragma once

#include "lumora/core/IReferenceCounted.h"
#include "lumora/math/Aabbox3d.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialVertexAttributeMap.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace lumora {
namespace scene {

class CMeshBuffer;

// A list of drawable pieces: each a mesh buffer with the material it is drawn with and the material's
// vertex-attribute map. Out-of-range indices answer null.
class IMesh : public IReferenceCounted {
public:
    virtual boost::intrusive_ptr<IMesh> clone() const = 0;
    virtual uint32_t getMeshBufferCount() const = 0;
    virtual boost::intrusive_ptr<CMeshBuffer> getMeshBuffer(uint32_t index) const = 0;
    virtual boost::intrusive_ptr<video::CMaterial> getMaterial(uint32_t index) const = 0;
    virtual boost::intrusive_ptr<video::CMaterialVertexAttributeMap>
    getMaterialVertexAttributeMap(uint32_t index) const = 0;
    virtual void
    setMaterial(uint32_t index, const boost::intrusive_ptr<video::CMaterial>& material,
                const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& attributeMap) = 0;
    virtual const core::aabbox3df& getBoundingBox() const = 0;
    virtual void setBoundingBox(const core::aabbox3df& box) = 0;
};

} // namespace scene
} // namespace lumora
