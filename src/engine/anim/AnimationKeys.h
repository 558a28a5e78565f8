#pragma once

#include <cstdint>

// The keys by which every clip of the game is requested, numbered from 1 in this order; 0 is no clip.
// The clip loaders bind clips to them and the players ask for them. Key 13 is given no clip.
enum AnimationKey : int32_t {
    ANIM_NONE = 0,
    ANIM_IDLE,
    ANIM_HURT,
    ANIM_ATTACK,
    ANIM_CRITICAL_ATTACK,
    ANIM_KO,
    ANIM_EAT,
    ANIM_OPEN_01,
    ANIM_OPEN_02,
    ANIM_OPEN_03,
    ANIM_OPEN_04,
    ANIM_IDLE_OPEN,
    ANIM_SHAKE,
    ANIM_UNBOUND,
    ANIM_TRAMPOLINE,
    ANIM_TRAINING,
    ANIM_DANCE,
    ANIM_CUDDLE,
    ANIM_PLAY,
    ANIM_BORED,
    ANIM_HAPPY,
    ANIM_LEVELUP,
    ANIM_WASH,
    ANIM_JUMP,
    ANIM_IDLE_COMBAT,
    ANIM_SHAKE_BACK_AND_FORTH,
    ANIM_SHAKE_SIDE,
    ANIM_AMBULANCE,
};

constexpr int32_t kAnimationKeyCount = ANIM_AMBULANCE;
