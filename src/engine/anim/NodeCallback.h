#pragma once

#include "lumora/scene/ISceneNode.h"

#include <boost/intrusive_ptr.hpp>

#include <memory>

// Told when an animator has brought its node to the goal.
class NodeCallback {
public:
    virtual ~NodeCallback() = default;
    virtual void OnArrived(const boost::intrusive_ptr<lumora::scene::ISceneNode>& node) = 0;
};

// Calls the callback, when there is one, with a reference to the node held for the call.
inline void NotifyArrival(const std::shared_ptr<NodeCallback>& callback, lumora::scene::ISceneNode* node) {
    if (!callback) return;
    const boost::intrusive_ptr<lumora::scene::ISceneNode> held(node);
    callback->OnArrived(held);
}
