#pragma once

#include "lumora/collada/CameraSceneNode.h"

namespace lumora {
namespace collada {

// A database camera that looks along its description's direction with its description's up vector,
// both carried by the node's absolute transformation: the camera turns and moves with its node.
class COrientedCameraSceneNode : public CCameraSceneNode {
public:
    using CCameraSceneNode::CCameraSceneNode;

    // Aims from the node, then registers as a plain camera (no target node is followed).
    bool registerPart(uint32_t part) override;
    uint32_t getType() const override { return scene::ESNT_DATABASE_ORIENTED_CAMERA; }
};

} // namespace collada
} // namespace lumora
