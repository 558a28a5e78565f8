#pragma once

#include "lumora/scene/ISceneNode.h"
#include "twf/event/CoreEvent.h"

namespace lumora {
namespace scene {

// The camera interface: a node that is never culled and that reports itself as its one renderable
// part. It receives framework events, which cameras pass on to their animators.
class ICameraSceneNode : public ISceneNode, public twf::EventReceiver {
public:
    // The rotation is given as Euler angles in radians.
    ICameraSceneNode(int32_t id, const core::vector3df& position, const core::vector3df& rotation,
                     const core::vector3df& scale);

    void enumerateParts(SCullingProcess& process) override { process(this, 0); }
    uint32_t getAutomaticCulling(uint32_t part) const override { return EAC_OFF; }

    bool isOrthogonal() const { return orthogonal_; }

protected:
    bool orthogonal_ = false;
};

} // namespace scene
} // namespace lumora
