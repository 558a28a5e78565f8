#pragma once

#include "bdae/DatabaseWriter.h"
#include "lumora/collada/InstanceRecords.h"

#include <cstdint>
#include <cstring>

namespace testsupport {

// A float's bits as an emitter record's words store them.
inline uint32_t floatBits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A scene of one emitter "fx" on the node "emitter_node": at most `maxParticles`, `rate` particles a
// second, each living `lifeSeconds`.
inline bdae::SDatabaseSource emitterScene(uint32_t maxParticles, float rate, float lifeSeconds) {
    constexpr uint32_t kMaxParticlesWord = 0x10, kRateWord = 0x1C, kLifeWord = 0x24;
    bdae::SDatabaseSource source;
    bdae::SEmitterSource sparks;
    sparks.id = "fx";
    sparks.name = "Sparks";
    sparks.words = {
        {kMaxParticlesWord, maxParticles}, {kRateWord, floatBits(rate)}, {kLifeWord, floatBits(lifeSeconds)}};
    source.emitters = {sparks};
    bdae::SNodeSource node;
    node.id = "emitter_node";
    bdae::SInstanceSource emitter;
    emitter.kind = lumora::collada::instrecord::EIK_EMITTER;
    emitter.url = "#fx";
    node.instances = {emitter};
    source.visualScenes = {{"scene", "Scene", {node}}};
    bdae::SInstanceSource scene;
    scene.kind = lumora::collada::instrecord::kVisualSceneInstance;
    scene.url = "#scene";
    source.sceneInstances = {scene};
    return source;
}

} // namespace testsupport
