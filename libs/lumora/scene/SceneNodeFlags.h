#pragma once

#include <cstdint>

namespace lumora {
namespace scene {

// Automatic-culling modes, kept in bits 0-2 of a node's flags. The culler also knows 5 (always
// culled) and treats 6 and 7 like 3.
enum EAutomaticCulling : uint32_t {
    EAC_OFF = 0,
    EAC_BOX = 1,
    EAC_FRUSTUM_BOX = 2,
    EAC_FRUSTUM_SPHERE = 3,
    EAC_FRUSTUM_BOX_3 = 4,
    EAC_ALWAYS_CULLED = 5,
};

// The names of modes 0-4 in attribute sets, ending with a null entry.
extern const char* const AutomaticCullingNames[];

// The bits of a scene node's flags word.
enum ESceneNodeFlag : uint32_t {
    ESNF_CULLING_MASK = 0x7,
    ESNF_VISIBLE = 1u << 3,
    ESNF_PARENT_VISIBLE = 1u << 4, // every ancestor is visible
    ESNF_SCALE_CHANGED = 1u << 5,
    ESNF_ROTATION_CHANGED = 1u << 6,
    ESNF_POSITION_CHANGED = 1u << 7,
    ESNF_ABSOLUTE_DIRTY = 1u << 8, // the absolute transformation must be recomputed
    ESNF_DEBUG_OBJECT = 1u << 9,
    ESNF_BOX_DIRTY = 1u << 10,         // the absolute bounding box cache is stale
    ESNF_BOX_FROM_VERTICES = 1u << 11, // mesh nodes measure their absolute box on the vertices
    ESNF_ANIMATED = 1u << 12,
    ESNF_SKIP_WHEN_INVISIBLE = 1u << 13,
    ESNF_SUBCLASS = 1u << 14,
    ESNF_RELATIVE_IDENTITY = 1u << 15,
    ESNF_POSITION_ZERO = 1u << 16,
    ESNF_ROTATION_IDENTITY = 1u << 17,
    ESNF_SCALE_ONE = 1u << 18,
    ESNF_ABSOLUTE_IDENTITY = 1u << 19,

    ESNF_EFFECTIVELY_VISIBLE = ESNF_VISIBLE | ESNF_PARENT_VISIBLE,
    ESNF_TRANSFORM_CHANGED = ESNF_SCALE_CHANGED | ESNF_ROTATION_CHANGED | ESNF_POSITION_CHANGED,
    ESNF_PARTS_IDENTITY = ESNF_POSITION_ZERO | ESNF_ROTATION_IDENTITY | ESNF_SCALE_ONE,
};

} // namespace scene
} // namespace lumora
