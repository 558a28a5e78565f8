#pragma once

#include "lumora/scene/ISceneNode.h"
#include "lumora/scene/ISceneNodeAnimator.h"

#include <boost/intrusive_ptr.hpp>

// Base of the game's timed animators: enrolled in the animator registry for its whole life, and
// holding the node it is attached to until it is detached.
class GameAnimator : public lumora::scene::ISceneNodeAnimator {
public:
    GameAnimator();
    ~GameAnimator() override;
    GameAnimator(const GameAnimator&) = delete;
    GameAnimator& operator=(const GameAnimator&) = delete;

    // The game's animators are not copied with their node.
    boost::intrusive_ptr<lumora::scene::ISceneNodeAnimator> createClone() override { return nullptr; }

    void onAttach(lumora::scene::ISceneNode* node) override;
    void onDetach(lumora::scene::ISceneNode* node) override;

    lumora::scene::ISceneNode* GetNode() const { return node_.get(); }

protected:
    // The node's animator reports its goal reached; the next purge takes it off the node.
    void MarkFinished();

private:
    boost::intrusive_ptr<lumora::scene::ISceneNode> node_;
};
