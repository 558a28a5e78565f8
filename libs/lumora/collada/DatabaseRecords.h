#pragma once

#include "lumora/scene/ResRecord.h"

#include <cstdint>

namespace lumora {
namespace collada {

// Byte offsets and sizes of the records of a database image (shared by the reader and the writer).
namespace dbrecord {

// Root record.
constexpr uint32_t kRootVersion = 0x00;
constexpr uint32_t kRootUpAxis = 0x0C;
constexpr uint32_t kRootBound = 0x10;
constexpr uint32_t kRootAnimationFlags = 0x14; // bit 0: animations stored relative
constexpr uint32_t kRootAnimationStart = 0x18; // i32 milliseconds
constexpr uint32_t kRootAnimationEnd = 0x1C;
constexpr uint32_t kRootSharedKeyTimes = 0x20; // non-zero: the animations share their key times
constexpr uint32_t kRootAnimations = 0x24;
constexpr uint32_t kRootStreamedAnimations = 0x2C;
constexpr uint32_t kRootSegmentTable = 0x30;
constexpr uint32_t kRootEventTable = 0x34;
constexpr uint32_t kRootClips = 0x38;
constexpr uint32_t kRootAnimationSets = 0x40;
constexpr uint32_t kRootCameras = 0x50;
constexpr uint32_t kRootIKRecords = 0x5C;
constexpr uint32_t kRootLights = 0x60;
constexpr uint32_t kRootImages = 0x68;
constexpr uint32_t kRootEffects = 0x70;
constexpr uint32_t kRootMaterials = 0x78;
constexpr uint32_t kRootStreamedGeometry = 0x80;
constexpr uint32_t kRootGeometries = 0x84;
constexpr uint32_t kRootControllerFlag = 0x8C;
constexpr uint32_t kRootControllers = 0x90;
constexpr uint32_t kRootEmitters = 0x98;
constexpr uint32_t kRootForces = 0xA0;
constexpr uint32_t kRootQuads = 0xA8;
constexpr uint32_t kRootVisualScenes = 0xB0;
constexpr uint32_t kRootSize = 0xC0;

// Record sizes.
constexpr uint32_t kAnimationSize = 32;
constexpr uint32_t kSegmentSize = 28;
constexpr uint32_t kClipSize = 12;
constexpr uint32_t kAnimationSetSize = 44;
constexpr uint32_t kCameraSize = 52;
constexpr uint32_t kIKRecordSize = 16;
constexpr uint32_t kIKChainSize = 8;
constexpr uint32_t kIKJointSize = 24;
constexpr uint32_t kLightSize = 48;
constexpr uint32_t kImageSize = 16;
constexpr uint32_t kEffectSize = 260;
constexpr uint32_t kMaterialSize = 36;
constexpr uint32_t kParameterSize = 24;
constexpr uint32_t kGeometrySize = 16;
constexpr uint32_t kControllerSize = 12;
constexpr uint32_t kEmitterSize = 260;
constexpr uint32_t kForceSize = 16;
constexpr uint32_t kQuadSize = 36;
constexpr uint32_t kVisualSceneSize = 16;
constexpr uint32_t kNodeSize = 80;
constexpr uint32_t kInstanceEntrySize = 8;

// Every record with an id holds it first, except controllers.
constexpr uint32_t kId = 0x00;

// Animation and its channel. The value description is sampler 0 of the animation's samplers.
constexpr uint32_t kAnimationValue = 0x08; // value description: +0x04 type, +0x10 class
constexpr uint32_t kAnimationSamplerCount = 0x0C;
constexpr uint32_t kAnimationChannel = 0x10;
constexpr uint32_t kAnimationSelection = 0x18; // component selection: +0x00 mask, +0x04 count
constexpr uint32_t kAnimationEncoding = 0x1C;  // key encoding: +0x00 encoding
constexpr uint32_t kSamplerSize = 32;
constexpr uint32_t kSamplerInterpolation = 0x00;
constexpr uint32_t kSamplerTimeType = 0x04; // the key-time encoding; for material values the value type
constexpr uint32_t kSamplerInputBuffer = 0x0C;
constexpr uint32_t kSamplerOutputBuffer = 0x18;
constexpr uint32_t kSamplerValueOffset = 0x1C; // u16, then the u16 key stride
constexpr uint32_t kSelectionValue = 0x08;     // the constant of the animation
constexpr uint32_t kEncodingScale = 0x04;      // one float per component
constexpr uint32_t kEncodingBias = 0x08;
constexpr uint32_t kValueType = 0x04;
constexpr uint32_t kValueClass = 0x10;
constexpr uint32_t kSelectionMask = 0x00;
constexpr uint32_t kSelectionCount = 0x04;
constexpr uint32_t kChannelTarget = 0x00;
constexpr uint32_t kChannelKind = 0x04;
constexpr uint32_t kChannelSubTarget = 0x08;

// Animation set: its libraries, 8-byte entries whose second word references the library's file.
constexpr uint32_t kAnimationSetLibraries = 0x04; // count, then the reference
constexpr uint32_t kAnimationSetLibrarySize = 8;
constexpr uint32_t kAnimationSetLibraryUrl = 0x04;

// Animation clip.
constexpr uint32_t kClipStart = 0x04;
constexpr uint32_t kClipEnd = 0x08;

// Event table: key type, two words, key times, key count, name lists of 8 bytes (count, reference
// to that many name references).
constexpr uint32_t kEventKeyType = 0x00;
constexpr uint32_t kEventKeys = 0x0C;
constexpr uint32_t kEventKeyCount = 0x10;
constexpr uint32_t kEventNameLists = 0x14;
constexpr uint32_t kEventTableSize = 0x18;
constexpr uint32_t kEventNameListSize = 8;

// Streamed-animation segment entry.
constexpr uint32_t kSegmentStart = 0x00;
constexpr uint32_t kSegmentEnd = 0x04;
constexpr uint32_t kSegmentData = 0x08; // the segment's data object, laid out as a streamed block

// Camera.
constexpr uint32_t kCameraOrthographic = 0x04;
constexpr uint32_t kCameraYFovOrMagy = 0x08;
constexpr uint32_t kCameraAspect = 0x0C;
constexpr uint32_t kCameraZNear = 0x10;
constexpr uint32_t kCameraZFar = 0x14;
constexpr uint32_t kCameraUp = 0x18;        // 3 floats
constexpr uint32_t kCameraDirection = 0x24; // 3 floats
constexpr uint32_t kCameraTarget = 0x30;    // reference text

// Inverse kinematics.
constexpr uint32_t kIKChains = 0x08;
constexpr uint32_t kIKChainJoints = 0x00;

// Light.
constexpr uint32_t kLightColor = 0x0C;
constexpr uint32_t kLightIntensity = 0x10;

// Image.
constexpr uint32_t kImageFile = 0x04;

// Effect: five parameter lists.
constexpr uint32_t kEffectParameterLists[5] = {0x10, 0x40, 0x74, 0xA8, 0xDC};

// Material.
constexpr uint32_t kMaterialEffectFile = 0x08;
constexpr uint32_t kMaterialEffectUrl = 0x0C;
constexpr uint32_t kMaterialParameters = 0x10;
constexpr uint32_t kMaterialEffectIndex = 0x18;

// Parameter entry.
constexpr uint32_t kParameterName = 0x00;
constexpr uint32_t kParameterValueType = 0x08;
constexpr uint32_t kParameterValue = 0x14; // a reference to a word holding a reference to the value
constexpr int32_t kFirstSamplerType = 12;
constexpr int32_t kLastSamplerType = 16;

// Geometry entry: a kind (0: built from this file) and the mesh record (MeshRecords.h), or the
// streamed block that holds it when the root streams its geometry.
constexpr uint32_t kGeometryExternal = 0x08;
constexpr uint32_t kGeometryRecord = 0x0C;

// Controller entry.
constexpr uint32_t kControllerKind = 0x00;
constexpr uint32_t kControllerId = 0x04;
constexpr uint32_t kControllerData = 0x08;
constexpr uint32_t kMorphBase = 0x00;            // in the data of a morph controller: the base's url
constexpr uint32_t kMorphMethod = 0x04;          // 0 normalized, else relative
constexpr uint32_t kControllerGeometries = 0x10; // in the data of a morph controller
constexpr uint32_t kControllerWeights = 0x1C;    // in the data of a morph controller
constexpr uint32_t kSkinBuffer = 0x6C;           // in the data of a skin controller

// Emitter.
constexpr uint32_t kEmitterKind = 0x2C;
constexpr uint32_t kEmitterBinding = 0x30; // sub-record: +0x00 node id, +0x38 bound word
constexpr uint32_t kEmitterBindingNode = 0x00;
constexpr uint32_t kEmitterBindingTarget = 0x38;

// Force field.
constexpr uint32_t kForceKind = 0x08;

// Visual scene.
constexpr uint32_t kVisualSceneName = 0x04;
constexpr uint32_t kVisualSceneNodes = 0x08;

// Node.
constexpr uint32_t kNodeName = 0x04;
constexpr uint32_t kNodeScopeId = 0x08;
constexpr uint32_t kNodePosition = 0x0C;
constexpr uint32_t kNodeRotation = 0x18;
constexpr uint32_t kNodeScale = 0x28;
constexpr uint32_t kNodeVisible = 0x34;
constexpr uint32_t kNodeChildren = 0x38;
constexpr uint32_t kNodeInstances = 0x40;
constexpr uint32_t kNodeExtra = 0x48; // a record whose first word is a value

// Instance records of emitters and quads.
constexpr uint32_t kInstanceUrl = 0x04;
constexpr uint32_t kInstanceData = 0x18;

// Kinds.
enum EControllerKind : int32_t { ECK_SKIN = 0, ECK_MORPH = 1, ECK_LOD_SELECTOR = 3 };
enum EForceKind : uint8_t { EFK_GRAVITY = 0, EFK_WIND = 1, EFK_DEFLECTOR = 2, EFK_VORTEX = 3 };

} // namespace dbrecord

// The root record of a database image and its lists.
class SDatabaseRoot : public SResRecord {
public:
    SDatabaseRoot() = default;
    explicit SDatabaseRoot(const SResRecord& record) : SResRecord(record) {}

    SResList list(uint32_t countOffset, uint32_t stride) const {
        return SResList::of(*this, countOffset, stride);
    }
    SResList getAnimations() const { return list(dbrecord::kRootAnimations, dbrecord::kAnimationSize); }
    SResList getClips() const { return list(dbrecord::kRootClips, dbrecord::kClipSize); }
    SResList getAnimationSets() const {
        return list(dbrecord::kRootAnimationSets, dbrecord::kAnimationSetSize);
    }
    SResList getCameras() const { return list(dbrecord::kRootCameras, dbrecord::kCameraSize); }
    SResList getLights() const { return list(dbrecord::kRootLights, dbrecord::kLightSize); }
    SResList getImages() const { return list(dbrecord::kRootImages, dbrecord::kImageSize); }
    SResList getEffects() const { return list(dbrecord::kRootEffects, dbrecord::kEffectSize); }
    SResList getMaterials() const { return list(dbrecord::kRootMaterials, dbrecord::kMaterialSize); }
    SResList getGeometries() const { return list(dbrecord::kRootGeometries, dbrecord::kGeometrySize); }
    SResList getControllers() const { return list(dbrecord::kRootControllers, dbrecord::kControllerSize); }
    SResList getEmitters() const { return list(dbrecord::kRootEmitters, dbrecord::kEmitterSize); }
    SResList getForces() const { return list(dbrecord::kRootForces, dbrecord::kForceSize); }
    SResList getQuads() const { return list(dbrecord::kRootQuads, dbrecord::kQuadSize); }
    SResList getVisualScenes() const { return list(dbrecord::kRootVisualScenes, dbrecord::kVisualSceneSize); }
};

} // namespace collada
} // namespace lumora
