#pragma once

#include <boost/intrusive_ptr.hpp>

#include <string>

namespace lumora {
namespace scene {
class ISceneNode;
}
} // namespace lumora

// What the care actions ask of the gameplay state's touch-follow controller: a node that floats under
// the finger at a distance from the camera, with an optional effect.
class TouchFollower {
public:
    virtual void Configure(const boost::intrusive_ptr<lumora::scene::ISceneNode>& node,
                           const std::string& fxName, float distance) = 0;
    // Disabled, a lifted finger leaves the node in the scene.
    virtual void SetEnabled(bool enabled) = 0;
    // Back to no node, the default effect and distance, enabled.
    virtual void Reset() = 0;

protected:
    ~TouchFollower() = default;
};
