#pragma once

#include "engine/anim/AnimatedMoveAnimator.h"

#include <boost/intrusive_ptr.hpp>

class CharacterInstance;

// Lets an animated move drive a character instance: its scene node, its animation controller's clip
// length and timeline time, and the jump key played locked on its animation player. The character
// needs a node and a player.
class CharacterJumper : public JumpingCharacter {
public:
    explicit CharacterJumper(const boost::intrusive_ptr<CharacterInstance>& character);

    lumora::scene::ISceneNode* GetSceneNode() const override;
    float GetAnimationLength() const override;
    float GetAnimationTime() const override;
    void PlayJumpLocked(ClipEndHandler onClipEnd) override;

private:
    boost::intrusive_ptr<CharacterInstance> character_;
};
