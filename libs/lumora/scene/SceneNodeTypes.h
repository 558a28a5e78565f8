/*
 * Gives the kinds of scene node 32-bit codes that are built at compile time and compare as plain
 * integers. All constants go through one helper, so they share one byte order. Attribute
 * serialization writes the same letters out as a node's "Type" text, so changing a literal also
 * changes what is written.
 */
#pragma once

#include <cstdint>

namespace lumora {
namespace scene {

// A node type code: four ASCII letters, the first in the lowest byte ("terr" is 0x72726574).
constexpr uint32_t makeTypeCode(const char (&letters)[5]) {
    // Each letter passes through uint8_t first, because a plain char may be signed and a negative
    // one would fill the upper bytes with ones. The array size of 5 makes the compiler refuse a
    // literal that is not four characters long.
    return static_cast<uint32_t>(static_cast<uint8_t>(letters[0])) |
           static_cast<uint32_t>(static_cast<uint8_t>(letters[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(letters[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(letters[3])) << 24;
}

constexpr uint32_t ESNT_UNKNOWN = makeTypeCode("unkn");
constexpr uint32_t ESNT_ANY = makeTypeCode("any_"); // the look-ups' wildcard
constexpr uint32_t ESNT_EMPTY = makeTypeCode("emty");
constexpr uint32_t ESNT_CAMERA = makeTypeCode("cam_");
constexpr uint32_t ESNT_TARGET_CAMERA = makeTypeCode("camT");
constexpr uint32_t ESNT_LIGHT = makeTypeCode("lght");
constexpr uint32_t ESNT_SCENE_MANAGER_ROOT = makeTypeCode("smgr");
constexpr uint32_t ESNT_MESH = makeTypeCode("mesh");
constexpr uint32_t ESNT_SKY_BOX = makeTypeCode("sky_");
constexpr uint32_t ESNT_DATABASE_ROOT = makeTypeCode("daer"); // root of a scene-database model
constexpr uint32_t ESNT_DATABASE_NODE = makeTypeCode("daen");
constexpr uint32_t ESNT_DATABASE_SKINNED_MESH = makeTypeCode("daes");
// Letter case counts: "daeM" is 0x4D656164, while "daem" is 0x6D656164.
constexpr uint32_t ESNT_DATABASE_MODULAR_MESH = makeTypeCode("daeM");
constexpr uint32_t ESNT_DATABASE_BILLBOARD = makeTypeCode("daeb");
constexpr uint32_t ESNT_TERRAIN = makeTypeCode("terr");
constexpr uint32_t ESNT_SCREEN_QUAD = makeTypeCode("crns");
constexpr uint32_t ESNT_LOD = makeTypeCode("lod_");
constexpr uint32_t ESNT_DATABASE_MESH = makeTypeCode("daem");
constexpr uint32_t ESNT_DATABASE_LOD_MESH = makeTypeCode("dael");
constexpr uint32_t ESNT_DATABASE_CAMERA = makeTypeCode("daec");
constexpr uint32_t ESNT_DATABASE_ORIENTED_CAMERA = makeTypeCode("daeC");

} // namespace scene
} // namespace lumora
