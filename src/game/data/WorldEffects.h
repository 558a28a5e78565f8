#pragma once

#include "game/data/FxInstance.h"
#include "lumora/math/Vector3d.h"

#include <boost/intrusive_ptr.hpp>

#include <string>

namespace lumora::scene {
class ISceneNode;
}

// The playing effects as the world's models, monsters, modes and scripts start and run them.
class WorldEffects {
public:
    using InstancePtr = boost::intrusive_ptr<FxInstance>;
    using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;

    // A started instance of the template at the position, attached to the target when one is given;
    // none for an unknown template or a model that does not load.
    virtual InstancePtr CreateInstance(const std::string& templateName, const NodePtr& attachTarget,
                                       const lumora::core::vector3df& position) = 0;
    // An instance at a world position, not attached.
    virtual InstancePtr SpawnAt(const std::string& templateName, const lumora::core::vector3df& position) = 0;
    // An instance at the node's absolute position, attached to it.
    virtual InstancePtr SpawnAtNode(const std::string& templateName, const NodePtr& node) = 0;
    // One frame; dt in seconds. Finished instances are removed with their end sound.
    virtual void Update(float dt) = 0;
    // Zoom-limited effects are shown and run while the zoom is at least their level; nothing happens
    // while the zoom stays what it was.
    virtual void UpdateVisibility(float zoom) = 0;
    // Drops every listed instance; the live map of the FX manager stays.
    virtual void Clear() = 0;

protected:
    ~WorldEffects() = default;
};

// The running game's effects; null without a game.
WorldEffects* RunningGameEffects();
