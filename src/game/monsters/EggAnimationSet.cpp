/*
 * Maps seven identifiers to clips of a single file in the constructor; the third field of each
 * entry is the clip's name inside that file.
 */
#include "game/monsters/EggAnimationSet.h"

#include "engine/anim/AnimationKeys.h"

namespace {

constexpr char kOpenFile[] = "open.bdae";

} // namespace

EggAnimationSet::EggAnimationSet() {
    SetSingles({
        {ANIM_IDLE, kOpenFile, "idle"},
        {ANIM_IDLE_OPEN, kOpenFile, "idle_open"},
        {ANIM_OPEN_01, kOpenFile, "open_01"},
        {ANIM_OPEN_02, kOpenFile, "open_02"},
        {ANIM_OPEN_03, kOpenFile, "open_03"},
        {ANIM_OPEN_04, kOpenFile, "open_04"},
        {ANIM_SHAKE, kOpenFile, "shake"},
    });
}
