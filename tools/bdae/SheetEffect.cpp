/*
 * Builds a database source in memory whose one emitter is described as raw writes into its record:
 * pairs of offset and value, whole words for the colour, count and floats, single bytes for the
 * mode and sheet settings. The emitter hangs under a node of a scene. The emitter and the scene
 * are instanced by '#' urls, which must match the ids given to them here.
 */
#include "bdae/SheetEffect.h"

#include "lumora/collada/InstanceRecords.h"

#include <cstring>

namespace bdae {
namespace {

// Emitter record offsets of the settings written.
constexpr uint32_t kColor = 0x0C;
constexpr uint32_t kMaxParticles = 0x10;
constexpr uint32_t kBirthRate = 0x1C;
constexpr uint32_t kLife = 0x24;
constexpr uint32_t kSize = 0x34;
constexpr uint32_t kSizeScale = 0x4C;
constexpr uint32_t kAngleMode = 0x84;
constexpr uint32_t kFrameColumns = 0xE4;
constexpr uint32_t kFrameRows = 0xE5;
constexpr uint32_t kFrameCounter = 0xE6;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
constexpr float kBirthsPerSecond = 100.0f;
constexpr float kLifeSeconds = 100.0f;

// The word list holds uint32_t, so a float goes in as its bit pattern: 1.0f becomes 0x3F800000.
uint32_t bitsOf(float value) {
    uint32_t word = 0;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}

} // namespace

SDatabaseSource sheetEffect(uint8_t emitterKind) {
    SEmitterSource emitter;
    emitter.id = "sheet_fx";
    emitter.name = "Sheet";
    emitter.kind = emitterKind;
    emitter.words = {{kColor, kOpaqueWhite},
                     {kMaxParticles, 1},
                     {kBirthRate, bitsOf(kBirthsPerSecond)},
                     {kLife, bitsOf(kLifeSeconds)}};
    // Three consecutive floats each: size at 0x34, 0x38 and 0x3C, scale at 0x4C, 0x50 and 0x54.
    for (uint32_t axis = 0; axis < 3; ++axis) {
        emitter.words.push_back({kSize + 4 * axis, bitsOf(1.0f)});
        emitter.words.push_back({kSizeScale + 4 * axis, bitsOf(1.0f)});
    }
    emitter.bytes = {{kAngleMode, 1}, {kFrameColumns, 2}, {kFrameRows, 2}, {kFrameCounter, 2}};
    emitter.shapeSizes = {0.0f, 0.0f, 0.0f};
    SDatabaseSource source;
    source.emitters = {emitter};
    SInstanceSource instance;
    instance.kind = lumora::collada::instrecord::EIK_EMITTER;
    instance.url = "#sheet_fx";
    SNodeSource node;
    node.id = "effect";
    node.instances = {instance};
    source.visualScenes = {{"scene", "Scene", {node}}};
    SInstanceSource scene;
    scene.kind = lumora::collada::instrecord::kVisualSceneInstance;
    scene.url = "#scene";
    source.sceneInstances = {scene};
    return source;
}

} // namespace bdae
