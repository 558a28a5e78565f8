#pragma once

#include <cstdint>

namespace lumora {
namespace collada {

// Byte offsets of the instance records a node's instance entries designate, of the scene instances of
// the root record, and of the level-of-detail records (shared by the scene builder and the writer).
namespace instrecord {

// Scene instances of the root record: 8-byte entries {kind, reference to a record whose first word
// is the url of the scene}.
constexpr uint32_t kRootSceneInstances = 0xB8;
constexpr uint32_t kSceneInstanceSize = 8;
constexpr int32_t kVisualSceneInstance = 6;

// Node record: the billboard data makes the node a billboard.
constexpr uint32_t kNodeBillboard = 0x4C;

// Instance entry: kind, then the reference to the instance record.
constexpr uint32_t kEntryKind = 0x00;
constexpr uint32_t kEntryRecord = 0x04;

// Instance kinds.
enum EInstanceKind : int32_t {
    EIK_CAMERA = 1,
    EIK_CONTROLLER = 2,
    EIK_GEOMETRY = 3,
    EIK_LIGHT = 4,
    EIK_EMITTER = 9,
    EIK_NODE = 10,
    EIK_QUAD = 11,
    EIK_FORCE = 12,
    EIK_MODULAR_SKIN = 13,
    EIK_LOD_MESH = 14,
    EIK_LOD_GROUP = 15,
};

// Geometry, controller, node, emitter and quad instances: the file holding the object (null: this
// file), the url, the material bindings (count, reference) and the rendering layer.
constexpr uint32_t kFile = 0x00;
constexpr uint32_t kUrl = 0x04;
constexpr uint32_t kBindings = 0x0C;
constexpr uint32_t kLayer = 0x14;
constexpr uint32_t kLightLayer = 0x08;
constexpr uint32_t kEmitterBufferWord = 0x08;
constexpr uint32_t kModularSkinLayer = 0x10;
constexpr uint32_t kRecordSize = 0x20;

// Material-binding record (dbrecord::kBindingRecordSize bytes): external file, its url; the index in
// this file's materials is dbrecord::kBindingRecordMaterial.
constexpr uint32_t kBindingFile = 0x00;
constexpr uint32_t kBindingUrl = 0x04;

// Level-of-detail mesh instance: selector url, then the levels (count, reference) of 8-byte entries
// {kind 2 or 3, reference to that instance record}.
constexpr uint32_t kLODMeshUrl = 0x00;
constexpr uint32_t kLODMeshLevels = 0x04;
constexpr uint32_t kLODLevelSize = 8;

// Level-of-detail record (a group instance is one): selector url, the level's own node record, the
// alternative node records and the child records, 8-byte entries whose second word designates the
// child record.
constexpr uint32_t kLODUrl = 0x00;
constexpr uint32_t kLODNode = 0x04;
constexpr uint32_t kLODAlternatives = 0x54;
constexpr uint32_t kLODChildren = 0x5C;
constexpr uint32_t kLODChildSize = 8;
constexpr uint32_t kLODChildRecord = 0x04;
constexpr uint32_t kLODRecordSize = 0x64;

} // namespace instrecord
} // namespace collada
} // namespace lumora
