/*
 * Registers the driver's own parameters (dynamic lights, ambient light, fog sets and framebuffer
 * samplers) with the global parameter manager and finds the id that a shader parameter binds to.
 * Each group relies on consecutive ids: only the first is stored, and the others are reached by an
 * offset. initGlobalParameters registers the groups and takes a use count on each parameter, which
 * releaseGlobalParameters gives back. findSharedGlobalParameters instead looks up ids that are
 * already registered, taking no use counts. Dynamic lights then fill their group from the front
 * until they are all removed.
 */
#include "lumora/core/Printer.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/material/ParameterTypeRanges.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace lumora {
namespace video {
namespace {

constexpr uint16_t kNoParameter = CGlobalMaterialParameterManager::kNoParameter;
constexpr uint8_t kNoSubID = 0xFF;
constexpr uint8_t kFogParametersPerSet = 3;
constexpr uint8_t kFramebufferParametersPerPair = 2;
constexpr uint32_t kLightIndexRange = 256;
constexpr char kGlobalPrefix[] = "global_";

struct SFogParameter {
    const char* name;
    uint8_t type;
    uint8_t valueType;
};

// The order is part of the id layout: initialFogValue and the offset in getGlobalParameterBinding
// both count on colour, density, start and end. A change here has to be made in those places too.
constexpr SFogParameter kFogParameters[kFogParametersPerSet] = {
    {"FogColor", ESPT_FOG_COLOR, ESPVT_COLOR},
    {"FogDensity", ESPT_FOG_DENSITY, ESPVT_FLOAT},
    {"FogStartEnd", ESPT_FOG_START_END, ESPVT_FLOAT3},
};

// Initial fog values: a magenta that stands out, density 1, start 0 and end 1.
constexpr uint8_t kInitialFogColor[4] = {255, 0, 128, 255};
constexpr float kInitialFogDensity = 1.0f;
constexpr float kInitialFogStartEnd[3] = {0.0f, 1.0f, 1.0f};

const void* initialFogValue(uint32_t k) {
    switch (k) {
    case 0:
        return kInitialFogColor;
    case 1:
        return &kInitialFogDensity;
    default:
        return kInitialFogStartEnd;
    }
}

std::string numbered(const char* base, uint32_t number) {
    // Holds 63 characters and the terminator; snprintf would cut a longer name. "FogColor" and 1
    // give "FogColor1".
    char name[64];
    std::snprintf(name, sizeof(name), "%s%u", base, number);
    return name;
}

// The id of a member of a group of consecutive ids, kNoParameter past the group's end.
uint16_t groupMember(uint16_t first, uint32_t offset, uint32_t groupSize) {
    // The test on first comes before the addition, which would otherwise turn kNoParameter into a
    // number that looks like an id.
    if (first == kNoParameter || offset >= groupSize) return kNoParameter;
    return static_cast<uint16_t>(first + offset);
}

} // namespace

// Must run before addDynamicLight, which needs both the light count and the first light's id.
void IVideoDriver::initGlobalParameters(uint16_t maxHardwareLights, uint16_t dynamicLightCount,
                                        uint8_t stencilBits, uint16_t framebufferCount) {
    CGlobalMaterialParameterManager& globals = *globalParameters_;
    stencilBits_ = stencilBits;
    if (queryCapability(EVDC_TEXTURE_PRIMING)) setOption(EDO_PRIME_TEXTURES, true);
    maxHardwareLights_ = maxHardwareLights;
    // The limited counts are the ones stored, so registration, binding and release all work with
    // the same group sizes.
    dynamicLightCount_ = std::min(dynamicLightCount, kMaxDynamicLights);
    framebufferCount_ = std::min(framebufferCount, kMaxFramebufferParameters);
    globalsRegistered_ = true;

    for (uint16_t i = 0; i < dynamicLightCount_; ++i) {
        const uint16_t id =
            globals.addParameter(numbered("DynamicLight", i).c_str(), ESPT_LIGHT, ESPVT_LIGHT, 1, uint8_t(i))
                .first;
        if (i == 0) firstDynamicLight_ = id;
        globals.incrementUseCount(id);
        // Slots without a light of their own hold the default light, so a shader bound to one
        // still finds a light there.
        globals.setParameter(id, 0, defaultLight_.get());
    }

    sceneAmbientLight_ =
        globals.addParameter("SceneAmbientLight", ESPT_SCENE_AMBIENT_LIGHT, ESPVT_COLORF, 1, kNoSubID).first;
    globals.incrementUseCount(sceneAmbientLight_);

    // The sets follow one another, three ids each: member k of set s is at firstFog_ + 3 * s + k,
    // so FogDensity1 is at firstFog_ + 4.
    for (uint16_t set = 0; set < kFogSetCount; ++set) {
        for (uint32_t k = 0; k < kFogParametersPerSet; ++k) {
            const SFogParameter& fog = kFogParameters[k];
            const uint16_t id =
                globals.addParameter(numbered(fog.name, set).c_str(), fog.type, fog.valueType, 1, kNoSubID)
                    .first;
            if (set == 0 && k == 0) firstFog_ = id;
            globals.incrementUseCount(id);
            globals.setParameter(id, 0, fog.valueType, initialFogValue(k));
        }
    }

    // Colour and depth alternate, so pair p has its colour at firstFramebuffer_ + 2 * p and its
    // depth one further. Registering all colours first would break the offsets used for binding.
    for (uint16_t pair = 0; pair < framebufferCount_; ++pair) {
        const uint16_t color = globals
                                   .addParameter(numbered("FramebufferColor", pair).c_str(),
                                                 ESPT_FRAMEBUFFER_COLOR, ESPVT_SAMPLER2D, 1, kNoSubID)
                                   .first;
        const uint16_t depth = globals
                                   .addParameter(numbered("FramebufferDepth", pair).c_str(),
                                                 ESPT_FRAMEBUFFER_DEPTH, ESPVT_SAMPLER2D, 1, kNoSubID)
                                   .first;
        if (pair == 0) firstFramebuffer_ = color;
        globals.incrementUseCount(color);
        globals.incrementUseCount(depth);
    }
}

void IVideoDriver::releaseGlobalParameters() {
    // A driver that only looked the ids up holds no use counts and must not give any back. The
    // flag also makes a second call harmless to the counts.
    if (!globalsRegistered_) return;
    CGlobalMaterialParameterManager& globals = *globalParameters_;
    for (uint16_t i = 0; i < dynamicLightCount_; ++i)
        globals.decrementUseCount(uint16_t(firstDynamicLight_ + i));
    globals.decrementUseCount(sceneAmbientLight_);
    for (uint32_t k = 0; k < uint32_t(kFogSetCount) * kFogParametersPerSet; ++k)
        globals.decrementUseCount(uint16_t(firstFog_ + k));
    for (uint32_t k = 0; k < uint32_t(framebufferCount_) * kFramebufferParametersPerPair; ++k)
        globals.decrementUseCount(uint16_t(firstFramebuffer_ + k));
    firstDynamicLight_ = sceneAmbientLight_ = firstFog_ = kNoParameter;
    dynamicLightsSet_ = 0;
    globalsRegistered_ = false;
    globals.clearValues();
}

void IVideoDriver::findSharedGlobalParameters() {
    const CGlobalMaterialParameterManager& globals = *globalParameters_;
    firstDynamicLight_ = globals.getParameterID(numbered("DynamicLight", 0).c_str());
    // The first light stands for the whole registration: if it is missing, the other ids are left
    // as they are.
    if (firstDynamicLight_ == kNoParameter) return;
    sceneAmbientLight_ = globals.getParameterID("SceneAmbientLight");
    firstFog_ = globals.getParameterID(numbered(kFogParameters[0].name, 0).c_str());
    firstFramebuffer_ = globals.getParameterID(numbered("FramebufferColor", 0).c_str());
}

// Returns the id of the global parameter that a shader parameter reads, or kNoParameter if it is
// not global or lies past the end of its group. The driver's own groups are recognised by type,
// other globals by the prefix of their name.
uint16_t IVideoDriver::getGlobalParameterBinding(const IShader& shader, uint32_t stage, uint16_t index,
                                                 uint32_t materialLights) {
    if (stage >= IShader::kStageCount || index >= shader.getParameterCount(stage)) return kNoParameter;
    const SShaderParameterDef& def = shader.getParameters(stage)[index];
    if (isLightParameterType(def.Type)) {
        // Counts lights from the shader's lowest index, wrapping at 256: index 1 with a lowest
        // index of 255 gives 2. The first materialLights of them belong to the material. With
        // index 5, lowest index 3 and one material light, n is 2 and the parameter binds to
        // dynamic light 1.
        const uint32_t n = (uint32_t(def.SubID) - shader.getLowestLightIndex()) % kLightIndexRange;
        if (n < materialLights) {
            os::Printer::logf(ELL_WARNING,
                              "binding dynamic light with ID value less than IDs of lights in material "
                              "instance: \"%s\" of shader \"%s\"",
                              def.Name.c_str(), shader.getName().c_str());
            return firstDynamicLight_;
        }
        return groupMember(firstDynamicLight_, n - materialLights, dynamicLightCount_);
    }
    if (def.Type == ESPT_SCENE_AMBIENT_LIGHT) return sceneAmbientLight_;
    // Relies on the fog types having consecutive values in table order. Density of set 2 has
    // offset 1 + 3 * 2 = 7.
    if (def.Type >= ESPT_FOG_COLOR && def.Type <= ESPT_FOG_START_END)
        return groupMember(firstFog_, (def.Type - ESPT_FOG_COLOR) + kFogParametersPerSet * def.SubID,
                           uint32_t(kFogSetCount) * kFogParametersPerSet);
    // Uses the alternating layout: depth of pair 1 has offset 1 + 2 * 1 = 3.
    if (def.Type == ESPT_FRAMEBUFFER_COLOR || def.Type == ESPT_FRAMEBUFFER_DEPTH)
        return groupMember(firstFramebuffer_,
                           (def.Type - ESPT_FRAMEBUFFER_COLOR) + kFramebufferParametersPerPair * def.SubID,
                           uint32_t(framebufferCount_) * kFramebufferParametersPerPair);
    const char* name = def.Name.c_str();
    const size_t prefixLength = sizeof(kGlobalPrefix) - 1;
    if (!name || std::strncmp(name, kGlobalPrefix, prefixLength) != 0) return kNoParameter;
    // Registered without the prefix, so "global_Wind" in a shader refers to the parameter "Wind".
    return globalParameters_
        ->addParameter(name + prefixLength, def.Type, def.ValueType, def.ArraySize, def.SubID)
        .first;
}

void IVideoDriver::addDynamicLight(CLight* light) {
    // Lights beyond the registered slots are dropped silently.
    if (dynamicLightsSet_ >= dynamicLightCount_) return;
    globalParameters_->setParameter(uint16_t(firstDynamicLight_ + dynamicLightsSet_), 0, light);
    ++dynamicLightsSet_;
}

void IVideoDriver::deleteAllDynamicLights() {
    // Only the slots filled since the last reset are touched; the rest already hold the default
    // light.
    for (uint16_t i = 0; i < dynamicLightsSet_; ++i)
        globalParameters_->setParameter(uint16_t(firstDynamicLight_ + i), 0, defaultLight_.get());
    dynamicLightsSet_ = 0;
}

} // namespace video
} // namespace lumora
