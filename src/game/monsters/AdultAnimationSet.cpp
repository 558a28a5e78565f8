/*
 * Fills an animation set in two steps: the constructor registers a fixed table pairing animation
 * ids with single .bdae files, and Load hands the set to an AnimationsReader with the given info
 * path.
 */
#include "game/monsters/AdultAnimationSet.h"

#include "engine/anim/AnimationKeys.h"
#include "game/monsters/AnimationsReader.h"

AdultAnimationSet::AdultAnimationSet() {
    SetSingles({
        {ANIM_HURT, "hurt.bdae", ""},
        {ANIM_KO, "ko.bdae", ""},
        {ANIM_EAT, "eat.bdae", ""},
        {ANIM_TRAINING, "training.bdae", ""},
        {ANIM_DANCE, "dance.bdae", ""},
        {ANIM_CUDDLE, "cuddle.bdae", ""},
        {ANIM_PLAY, "play.bdae", ""},
        {ANIM_BORED, "bored.bdae", ""},
        {ANIM_HAPPY, "happy.bdae", ""},
        {ANIM_LEVELUP, "levelup.bdae", ""},
        {ANIM_WASH, "wash.bdae", ""},
        {ANIM_JUMP, "jump.bdae", ""},
        {ANIM_IDLE_COMBAT, "idle_combat.bdae", ""},
        {ANIM_SHAKE_BACK_AND_FORTH, "shake_back_and_forth.bdae", ""},
        {ANIM_SHAKE_SIDE, "shake_side.bdae", ""},
        {ANIM_AMBULANCE, "ambulance.bdae", ""},
    });
}

void AdultAnimationSet::Load(const std::string& infoPath) {
    // The reader works on this very set, which already holds the constructor's entries, and lives
    // only for this statement.
    AnimationsReader(*this, infoPath).Read();
}
