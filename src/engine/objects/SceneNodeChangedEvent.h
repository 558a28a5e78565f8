#pragma once

#include "core/events/GameEvent.h"
#include "lumora/scene/ISceneNode.h"

#include <boost/intrusive_ptr.hpp>

// A game object replaced its scene node: the game mode puts the new node where the old one was.
class SceneNodeChangedEvent : public GameEventOf<SceneNodeChangedEvent> {
public:
    SceneNodeChangedEvent(boost::intrusive_ptr<lumora::scene::ISceneNode> oldNode,
                          boost::intrusive_ptr<lumora::scene::ISceneNode> newNode)
        : oldNode_(std::move(oldNode)), newNode_(std::move(newNode)) {}

    // Empty when the object had no node.
    lumora::scene::ISceneNode* GetOldNode() const { return oldNode_.get(); }
    lumora::scene::ISceneNode* GetNewNode() const { return newNode_.get(); }

private:
    boost::intrusive_ptr<lumora::scene::ISceneNode> oldNode_;
    boost::intrusive_ptr<lumora::scene::ISceneNode> newNode_;
};
