#pragma once

#include "lumora/collada/SceneNode.h"

namespace lumora {
namespace scene {
class CCameraSceneNode;
} // namespace scene
namespace collada {

// The billboard data a node record refers to: how the node turns towards the active camera.
struct SBillboardInfo {
    // 2 turns the node about its up axis only; any other value faces the camera freely.
    uint32_t AxisMode = 0;
    // 2 takes the camera's view direction; any other value the direction from the parent to the camera.
    uint32_t FacingMode = 0;
    core::vector3df FrontAxis;
    core::vector3df UpAxis;

    static constexpr uint32_t kAboutUpAxis = 2;
    static constexpr uint32_t kAlongViewDirection = 2;
    // The record: axis mode at 0, then the facing mode and the two float triples.
    static constexpr uint32_t kFacingModeOffset = 4;
    static constexpr uint32_t kFrontAxisOffset = 8;
    static constexpr uint32_t kUpAxisOffset = 20;
    static constexpr uint32_t kRecordSize = 32;
    // The record's fields; a null record reads as zeros.
    static SBillboardInfo read(const SResRecord& record);
};

// A database node whose record carries billboard data ('daeb'): whenever its absolute transformation is
// brought up to date it turns a chosen axis of its own towards the scene's active camera. Its record's
// billboard data stays loaded with it.
class CBillboardSceneNode : public CSceneNode {
public:
    CBillboardSceneNode(const CColladaDatabase& database, const SResRecord& record, int32_t id = 0);

    uint32_t getType() const override { return scene::ESNT_DATABASE_BILLBOARD; }
    // Without a scene manager or an active camera the node moves as an ordinary node; with one it is
    // recomputed at every update.
    bool updateAbsoluteTransformation() override;
    // The local box carried by the parent's absolute transformation: the node's own turn is already
    // covered by the local box.
    const core::aabbox3df& getAbsoluteBoundingBox() override;
    // The children's box widened to hold the contents in every orientation the node can take.
    void updateBoundingBoxFromChildren() override;

    const SBillboardInfo& getBillboardInfo() const { return info_; }

private:
    // The turn that brings the node's axes (as the parent carries them) to face the camera.
    core::matrix4 computeFacing(const core::matrix4& parent, const core::vector3df& parentPosition,
                                const scene::CCameraSceneNode& camera) const;

    SBillboardInfo info_;
    core::aabbox3df absoluteBox_;
};

} // namespace collada
} // namespace lumora
