#pragma once

#include "lumora/scene/ISceneNode.h"
#include "lumora/video/ITexture.h"
#include "lumora/video/VertexStreams.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialVertexAttributeMap.h"

#include <boost/intrusive_ptr.hpp>

namespace lumora {
namespace video {
class IVideoDriver;
} // namespace video

namespace scene {

class CCameraSceneNode;

// A textured cube of six faces kept centred on the active camera, drawn in the sky pass so that its
// faces look infinitely far away. Faces without a texture are not drawn.
class CSkyBoxSceneNode : public ISceneNode {
public:
    using TexturePtr = boost::intrusive_ptr<video::ITexture>;

    // The textures of the faces y = 10 (top), y = -10, x = 10, x = -10, z = -10 and z = 10; each may be
    // null. Without a driver the box has neither materials nor vertices.
    CSkyBoxSceneNode(video::IVideoDriver* driver, const TexturePtr& top, const TexturePtr& bottom,
                     const TexturePtr& right, const TexturePtr& left, const TexturePtr& front,
                     const TexturePtr& back, int32_t id);

    void render(uint32_t part) override;
    bool registerPart(uint32_t part) override;
    // Always the all-zero box: the sky is never culled away.
    const core::aabbox3df& getBoundingBox() const override { return box_; }
    void enumerateParts(SCullingProcess& process) override { process(this, 0); }
    // Face materials 0-5; null beyond.
    boost::intrusive_ptr<video::CMaterial> getMaterial(uint32_t index) override;
    uint32_t getMaterialCount() const override { return kFaceCount; }
    uint32_t getType() const override { return ESNT_SKY_BOX; }
    // A sky box of the scene's driver sharing this node's six materials.
    boost::intrusive_ptr<ISceneNode> clone() override;

private:
    static constexpr uint32_t kFaceCount = 6;

    void buildVertices(video::IVideoDriver& driver);
    // An orthogonal camera sees the one face it looks at as a flat picture.
    void renderFacing(video::IVideoDriver& driver, const CCameraSceneNode& camera);
    TexturePtr getFaceTexture(uint32_t face) const;

    core::aabbox3df box_{0, 0, 0, 0, 0, 0};
    boost::intrusive_ptr<video::CVertexStreams> streams_;
    boost::intrusive_ptr<video::CMaterial> faceMaterials_[kFaceCount];
    boost::intrusive_ptr<video::CMaterialVertexAttributeMap> attributeMap_;
    uint16_t textureParameter_ = 0xFFFF;
};

} // namespace scene
} // namespace lumora
