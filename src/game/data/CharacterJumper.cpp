/*
 * Adapts a held character to the interface an animated move works through. The queries fetch the
 * node, player and controller from the character on each call and keep no copy here. Only the
 * start of the jump hands something over: a callback that carries the mover's handler to the
 * player.
 */
#include "game/data/CharacterJumper.h"

#include "engine/anim/AnimationKeys.h"
#include "engine/anim/AnimationPlayer.h"
#include "game/data/CharacterInstance.h"

namespace {

// Hands the end of the jump clip to the animated move's handler.
class ClipEndForwarder : public AnimationEndCallback {
public:
    explicit ClipEndForwarder(JumpingCharacter::ClipEndHandler handler) : handler_(std::move(handler)) {}
    // The handler's return value goes back unchanged as the callback's answer to the player.
    bool OnAnimationEnd(int32_t key) override { return handler_(key); }

private:
    JumpingCharacter::ClipEndHandler handler_;
};

} // namespace

CharacterJumper::CharacterJumper(const boost::intrusive_ptr<CharacterInstance>& character)
    : character_(character) {}

lumora::scene::ISceneNode* CharacterJumper::GetSceneNode() const {
    // This raw pointer holds no reference, so whoever keeps it must not outlive the node's owners.
    return character_->GetSceneNodeRef().get();
}

float CharacterJumper::GetAnimationLength() const {
    return character_->GetAnimationPlayer()->GetController()->getAnimationDuration();
}

float CharacterJumper::GetAnimationTime() const {
    return character_->GetAnimationPlayer()->GetController()->getTimelineController()->getTime();
}

void CharacterJumper::PlayJumpLocked(ClipEndHandler onClipEnd) {
    character_->GetAnimationPlayer()->PlayLocked(ANIM_JUMP,
                                                 std::make_shared<ClipEndForwarder>(std::move(onClipEnd)));
}
