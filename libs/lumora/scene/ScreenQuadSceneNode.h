#pragma once

#include "lumora/math/Vector2d.h"
#include "lumora/scene/ISceneNode.h"
#include "lumora/scene/ResRecord.h"
#include "lumora/video/VertexStreams.h"

#include <string>

namespace lumora {
namespace collada {
class CRootSceneNode;
} // namespace collada
namespace video {
class IVideoDriver;
} // namespace video

namespace scene {

class CCameraSceneNode;

// What the scene database describes a screen quad with.
struct SScreenQuadDescription {
    std::string name;
    float width = 1.0f;  // half-width factor
    float height = 1.0f; // half-height factor
    float spinRate = 0.0f;
    float spinOffset = 0.0f; // radians
};

// One textured, coloured quad that faces the camera just in front of it at the node's screen position,
// keeps its size on screen and is drawn over everything else. It turns about the viewing direction by
// an angle that grows with the node's distance from the camera.
class CScreenQuadSceneNode : public ISceneNode {
public:
    // Six floats: the node's absolute position, then the active camera's.
    using DrawFilter = int32_t (*)(const float* positions, void* userData);

    struct SVertex {
        core::vector3df position;
        core::vector2df texCoord;
        core::vector3df normal;
        video::SColor color;
    };

    CScreenQuadSceneNode(video::IVideoDriver& driver, const SScreenQuadDescription& description);

    // A value of 0 stands for 1.
    virtual void setSize(float width, float height);

    // Registers for the automatic pass unless the draw filter vetoes this frame. Answers true.
    bool registerPart(uint32_t part) override;
    // Places the quad from the driver's current view and projection; render data other than 0 also
    // draws it, with the depth test passing always.
    void render(uint32_t part) override;
    void enumerateParts(SCullingProcess& process) override { process(this, 0); }
    // Always empty.
    const core::aabbox3df& getBoundingBox() const override { return box_; }
    uint32_t getType() const override { return ESNT_SCREEN_QUAD; }
    // Only "Width", "Height" and "VColor" (the colour of the first corner).
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;
    // Screen quads are not cloned.
    boost::intrusive_ptr<ISceneNode> clone() override { return nullptr; }

    // The scene database gives the quad its material.
    void setMaterial(const boost::intrusive_ptr<video::CMaterial>& material) { material_ = material; }
    // The model's material of the record (made when the root has none and a driver is given) replaces
    // the quad's; nothing changes when there is none.
    void setMaterialFromDatabase(const collada::SResRecord& material, collada::CRootSceneNode* root,
                                 video::IVideoDriver* driver);
    boost::intrusive_ptr<video::CMaterial> getMaterial(uint32_t part) override { return material_; }

    const SVertex* getVertices() const { return vertices_; }
    const boost::intrusive_ptr<video::CVertexStreams>& getVertexStreams() const { return vertexStreams_; }

    // Called before each registration when set; a nonzero answer keeps the node out of the frame.
    DrawFilter drawFilter = nullptr;
    void* drawFilterData = nullptr;

private:
    void placeQuad(video::IVideoDriver& driver, const CCameraSceneNode& camera);
    void draw(video::IVideoDriver& driver);

    float spinRate_;
    float spinOffset_;
    float width_;
    float height_;
    core::aabbox3df box_;
    boost::intrusive_ptr<video::CMaterial> material_;
    SVertex vertices_[4];
    boost::intrusive_ptr<video::CVertexStreams> vertexStreams_;
};

} // namespace scene
} // namespace lumora
