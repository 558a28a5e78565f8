#pragma once

#include "lumora/scene/IMesh.h"
#include "lumora/scene/ISceneNode.h"

#include <boost/intrusive_ptr.hpp>

namespace lumora {
namespace scene {

// Base of the nodes that show a mesh: the whole mesh is the one part the culler sees, and the subclass
// flag (ESNF_SUBCLASS) asks the node to register its parts for the view pass too.
class IMeshSceneNode : public ISceneNode {
public:
    IMeshSceneNode(int32_t id, const core::vector3df& position, const core::quaternion& rotation,
                   const core::vector3df& scale)
        : ISceneNode(id, position, rotation, scale) {}

    void enumerateParts(SCullingProcess& process) override { process(this, 0); }
    void setSubclassFlag(bool on) override { setFlag(ESNF_SUBCLASS, on); }

    virtual void setMesh(const boost::intrusive_ptr<IMesh>& mesh) = 0;
    virtual boost::intrusive_ptr<IMesh> getMesh() const = 0;
};

} // namespace scene
} // namespace lumora
