#pragma once

#include "lumora/collada/DatabaseRecords.h"

#include <cstdint>

namespace lumora {
namespace collada {

// Byte offsets and sizes of the records the factory reads: effects, materials, lights, material
// bindings and level-of-detail selectors (shared by the reader and the writer).
namespace dbrecord {

// An effect holds one description per rendering profile: the fixed-function and null profiles read
// the block at 8, the programmable profile the one at 56.
constexpr uint32_t kEffectName = 0x04;
constexpr uint32_t kEffectFixedProfile = 8;
constexpr uint32_t kEffectProgrammableProfile = 56;

// Profile block.
constexpr uint32_t kProfileTechniques = 0;    // count, then the reference
constexpr uint32_t kProfileParameters = 8;    // count, then the reference
constexpr uint32_t kProfileMapNames = 24;     // count, then the reference to the quality names
constexpr uint32_t kProfileMapRowLength = 32; // renderer techniques per row
constexpr uint32_t kProfileMapFirstRow = 36;  // the renderer technique names
constexpr uint32_t kProfileMapPresence = 40;  // the map is used only when this is not null
constexpr uint32_t kProfileMapRows = 44;      // one byte per renderer technique and quality
constexpr uint32_t kProfileSize = 48;

// Technique: name, pass count, passes.
constexpr uint32_t kTechniqueName = 0;
constexpr uint32_t kTechniquePasses = 4; // count, then the reference
constexpr uint32_t kTechniqueSize = 12;

// Fixed-function pass (also the null profile's).
constexpr uint32_t kFixedPassVertexState = 4;
constexpr uint32_t kFixedPassTextureStages = 8;
constexpr uint32_t kFixedPassTextureStagesSize = 132;
constexpr uint32_t kFixedPassRenderStates = 140;
constexpr uint32_t kFixedPassBindings = 216; // count, then the reference
constexpr uint32_t kFixedPassSize = 224;

// Programmable pass.
constexpr uint32_t kProgramPassVertexProgram = 4;
constexpr uint32_t kProgramPassVertexDefines = 12;
constexpr uint32_t kProgramPassFragmentProgram = 16;
constexpr uint32_t kProgramPassFragmentDefines = 24;
constexpr uint32_t kProgramPassRenderStates = 28;
constexpr uint32_t kProgramPassBindings = 108;
constexpr uint32_t kProgramPassSize = 116;

// Stored render-state block: the words the engine render state is made from.
constexpr uint32_t kRenderStateWords = 15;
// Where a field of the engine state's first two words lies in the stored words: stored word, first
// bit, bit count, first bit in the state word.
struct SStoredStateField {
    uint8_t storedWord;
    uint8_t storedLow;
    uint8_t count;
    uint8_t stateLow;
};
constexpr SStoredStateField kStateWord0Fields[] = {
    {0, 0, 8, 0}, {0, 16, 8, 8}, {0, 24, 8, 16}, {2, 12, 3, 24}, {3, 12, 3, 27}, {2, 30, 2, 30},
};
constexpr SStoredStateField kStateWord1Fields[] = {
    {2, 18, 3, 0},  {2, 21, 3, 3},  {2, 24, 3, 6},  {2, 27, 3, 9}, {3, 15, 2, 12},
    {3, 17, 2, 14}, {3, 19, 5, 16}, {3, 25, 6, 21}, {4, 0, 1, 27},
};
// The engine state's words 2 to 7 are these stored words as they stand.
constexpr uint32_t kStoredPlainWords[] = {5, 10, 11, 12, 13, 14};
constexpr uint32_t kStateWords = 8;

// Binding of a shader input.
constexpr uint32_t kBindingType = 0;        // u16 shader parameter type (fixed-function, null)
constexpr uint32_t kBindingSymbol = 4;      // shader parameter name (programmable)
constexpr uint32_t kBindingKind = 8;        // u8: 1 global parameter, else effect parameter
constexpr uint32_t kBindingGroup = 9;       // u8
constexpr uint32_t kBindingOccurrence = 10; // i16 (fixed-function)
constexpr uint32_t kBindingTarget = 12;     // effect parameter index, or the global parameter's name
constexpr uint32_t kBindingSize = 16;
constexpr uint8_t kGlobalBinding = 1;

// Parameter entry, after its name and collada type.
constexpr uint32_t kParameterSemantic = 0x04;
constexpr uint32_t kParameterDimensions = 0x0C;
constexpr uint32_t kParameterCount = 0x10; // a reference to the element count

// Light: kind (0 ambient, 1 directional, 2 point, 3 spot), shadow flag, colour and values.
constexpr uint32_t kLightKind = 0x04;
constexpr uint32_t kLightShadows = 0x08;
constexpr uint32_t kLightFirstExtra = 0x14;
constexpr uint32_t kLightAttenuation = 0x18; // constant, linear, quadratic
constexpr uint32_t kLightInnerCone = 0x24;
constexpr uint32_t kLightOuterCone = 0x28;
constexpr uint32_t kLightFalloff = 0x2C;

// Material-binding record: five vertex-binding tables (count, reference) in the order of the driver
// families 0x460, 0x7, 0x18, 0x300, 0x80, the cache and the run-time link.
constexpr uint32_t kBindingRecordMaterial = 0x08;
constexpr uint32_t kBindingRecordTables = 0x0C;
constexpr uint32_t kBindingRecordTableCount = 5;
constexpr uint32_t kBindingRecordSize = 68;
// Vertex-binding table entry: technique name, pass count, passes (attribute count, attributes).
constexpr uint32_t kVertexBindingTechnique = 0;
constexpr uint32_t kVertexBindingPasses = 4;
constexpr uint32_t kVertexBindingSize = 12;
constexpr uint32_t kVertexBindingPassSize = 8;

// Data of a level-of-detail selector controller: selector kind (0 distance, 1 projected area), level
// count, and references to the thresholds and hysteresis margins (level count - 1 floats each).
constexpr uint32_t kLODSelectorKind = 0x00;
constexpr uint32_t kLODLevelCount = 0x04;
constexpr uint32_t kLODThresholds = 0x08;
constexpr uint32_t kLODHysteresis = 0x0C;

} // namespace dbrecord

// The value data of a parameter entry: its value is reached through one more reference.
inline SResRecord parameterValueData(const SResRecord& parameter) {
    return parameter.ref(dbrecord::kParameterValue).ref(0);
}

// The element count of a parameter entry; 0 when it has none.
inline uint32_t parameterElementCount(const SResRecord& parameter) {
    return parameter.ref(dbrecord::kParameterCount).u32(0);
}

} // namespace collada
} // namespace lumora
