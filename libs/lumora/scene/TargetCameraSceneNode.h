#pragma once

#include "lumora/scene/CameraSceneNode.h"

namespace lumora {
namespace scene {

// A camera that looks at another node, or 100 units ahead along its own -Z axis without one.
class CTargetCameraSceneNode : public CCameraSceneNode {
public:
    using CCameraSceneNode::CCameraSceneNode;

    // Aims at the target before the camera's own registration.
    bool registerPart(uint32_t part) override;
    uint32_t getType() const override { return ESNT_TARGET_CAMERA; }
    boost::intrusive_ptr<ISceneNode> getTargetNode() const override { return targetNode_; }
    void setTargetNode(const boost::intrusive_ptr<ISceneNode>& node) { targetNode_ = node; }

private:
    boost::intrusive_ptr<ISceneNode> targetNode_;
};

} // namespace scene
} // namespace lumora
