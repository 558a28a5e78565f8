/*
 * Numbers the renderer's material slots and ties them to effects and techniques by name.
 * createBlendModeMaterials() walks the table once for each effect and makes one material for each
 * matching row, while the renderer uses the slot numbers to choose what a batch is drawn with.
 */
#pragma once

namespace plume {

// The material slots of the buffered renderer: 0-14 are the file format's blend modes, the rest the
// renderer's own passes.
enum BlendSlot {
    SLOT_NORMAL = 0,
    SLOT_MULTIPLY = 3,
    SLOT_SCREEN = 4,
    SLOT_OVERLAY = 13,
    // setBlendMode() puts this slot in place of SLOT_NORMAL while drawing inside an effect.
    SLOT_EFFECT_NORMAL = 15,
    SLOT_EFFECT_COMPOSITE = 16,
    SLOT_BLUR_H = 17,
    SLOT_BLUR_V = 18,
    SLOT_COLOR_MATRIX = 19,
    SLOT_DISPLACEMENT = 20,
    SLOT_MASK = 21,
    SLOT_DEBUG = 22,
    SLOT_VIDEO = 23,
    SLOT_VIDEO_MULTIPLY = 24,
    SLOT_VIDEO_SCREEN = 25,
    SLOT_VIDEO_OVERLAY = 26,
    // Upper bound for slot numbers; setBlendMode() ignores a mode at or above it.
    SLOT_COUNT = 27,
};

// The effects of the effects file and the technique each slot's material takes.
struct BlendSlotMaterial {
    int slot;
    const char* effect;
    const char* technique;
};

constexpr const char kPlumeEffectsFile[] = "/shaders/plume/plume_effects.bdae";
constexpr const char kPlumeEffect[] = "plume-fx";
constexpr const char kPlumeVideoEffect[] = "plume-video-fx";
constexpr const char kPlumePostEffect[] = "plume-post-fx";
constexpr const char kSplitSuffix[] = "-split";
constexpr const char kFillSuffix[] = "-fill";
constexpr const char kAlphaSuffix[] = "-alpha";
constexpr const char kTextureSuffix[] = "-texture";

// Slots 2, 5 to 12 and 14 have no row and so get no material from this table; drawing with a slot
// that has no material falls back to SLOT_NORMAL. Row order does not matter, since rows are
// matched by effect name.
constexpr BlendSlotMaterial kBlendSlotMaterials[] = {
    {0, kPlumeEffect, "default"},
    {1, kPlumeEffect, "default"},
    {SLOT_MULTIPLY, kPlumeEffect, "multiply"},
    {SLOT_SCREEN, kPlumeEffect, "screen"},
    {SLOT_OVERLAY, kPlumeEffect, "overlay"},
    {SLOT_MASK, kPlumeEffect, "default"},
    {SLOT_DEBUG, kPlumeEffect, "default"},
    {SLOT_VIDEO, kPlumeVideoEffect, "default"},
    {SLOT_VIDEO_MULTIPLY, kPlumeVideoEffect, "multiply"},
    {SLOT_VIDEO_SCREEN, kPlumeVideoEffect, "screen"},
    {SLOT_VIDEO_OVERLAY, kPlumeVideoEffect, "overlay"},
    {SLOT_EFFECT_NORMAL, kPlumePostEffect, "default_premultiply"},
    {SLOT_EFFECT_COMPOSITE, kPlumePostEffect, "demultiply"},
    {SLOT_BLUR_H, kPlumePostEffect, "blurh"},
    {SLOT_BLUR_V, kPlumePostEffect, "blurv"},
    {SLOT_COLOR_MATRIX, kPlumePostEffect, "color"},
    {SLOT_DISPLACEMENT, kPlumePostEffect, "displacement"},
};

} // namespace plume
