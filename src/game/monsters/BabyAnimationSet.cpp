/*
 * Fills the set once, in the constructor, with one whole file per identifier; the empty third
 * field names no clip.
 */
#include "game/monsters/BabyAnimationSet.h"

#include "engine/anim/AnimationKeys.h"

BabyAnimationSet::BabyAnimationSet() {
    SetSingles({
        {ANIM_IDLE, "idle.bdae", ""},
        {ANIM_EAT, "eat.bdae", ""},
        {ANIM_TRAMPOLINE, "trampoline.bdae", ""},
        {ANIM_CUDDLE, "cuddle.bdae", ""},
        {ANIM_PLAY, "play.bdae", ""},
        {ANIM_BORED, "bored.bdae", ""},
        {ANIM_HAPPY, "happy.bdae", ""},
    });
}
