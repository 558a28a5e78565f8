/*
 * Builds the engine's default effects as source values that a database writer can turn into an
 * image. Small tables give the programs, effect parameters and state flags of an effect;
 * defaultEffectDatabase walks them, takes the names from the engine's list by position, and
 * appends last the effect that has one technique per texture type. Within an effect the parameter
 * list is filled first, because a pass refers to its parameters by their index in that list.
 * addTechnique then records a technique twice, once in the programmable profile and once as a
 * plain fixed-function counterpart with the same render states.
 */
#include "bdae/DefaultEffects.h"

#include "bdae/RenderStateWords.h"
#include "lumora/collada/EffectRecords.h"
#include "lumora/collada/MaterialValues.h"
#include "lumora/core/EngineModules.h"

#include <cstring>

namespace bdae {
namespace {

constexpr char kDefaultTexture[] = "texture0";
constexpr char kDefaultSecondTexture[] = "texture1";
constexpr char kDefaultColour[] = "diffuseColor";

// What a default effect draws with: its programs and the effect parameters its pass binds, by name.
struct SShading {
    const char* vertex;
    const char* fragment;
    // The order here becomes the order of the effect's parameters, and so their binding indices:
    // for kColourFiltered, "texture0" is 0 and "diffuseColor" is 1.
    std::vector<const char*> parameters;
};

// kDefaults points at these objects, and defaultEffectOf recognises kCubeOnFar by its address, so
// an equal copy would not do in its place.
const SShading kColoured = {"DefaultColored.vs", "DefaultColored.fs", {}};
const SShading kMaterialColoured = {"DefaultColored.vs", "DefaultMaterialColored.fs", {kDefaultColour}};
const SShading kTextured = {"DefaultTextured.vs", "DefaultTextured.fs", {kDefaultTexture}};
const SShading kTexturedAlpha = {"DefaultTextured.vs", "DefaultTexturedAlpha.fs", {kDefaultTexture}};
const SShading kColourFiltered = {
    "DefaultTextured.vs", "DefaultTexturedFiltered.fs", {kDefaultTexture, kDefaultColour}};
const SShading kOnFar = {"DefaultOnFar.vs", "DefaultOnFar.fs", {kDefaultTexture, kDefaultColour}};
const SShading kCubeOnFar = {"DefaultCubeOnFar.vs", "DefaultCubeOnFar.fs", {kDefaultTexture}};
const SShading kMultiTextured = {
    "DefaultTextured.vs", "DefaultMultiTextured.fs", {kDefaultTexture, kDefaultSecondTexture}};
const SShading kLerp = {"DefaultNoMatrices.vs", "DefaultLerp.fs", {kDefaultTexture, kDefaultSecondTexture}};

// ADDITIVE only changes the destination factor chosen by BLEND and does nothing alone. NO_DEPTH
// turns off both depth testing and depth writing, while NO_DEPTH_WRITE keeps the test.
enum EStateFlags : uint32_t {
    BLEND = 1,
    ADDITIVE = 2,
    NO_DEPTH = 4,
    NO_DEPTH_WRITE = 8,
    KEEP_TARGET = 16, // blended so that the target keeps every pixel it had
};

struct SDefaultEffect {
    // Must not be null, since defaultEffectOf dereferences it untested. The table's size comes
    // from kDefaultEffectCount, not from its rows, so a row left out would leave a null here at
    // the end.
    const SShading* shading;
    uint32_t states;
    // Drawn with the same states as the first technique. It may only name parameters that
    // `shading` lists too, because the effect's parameters are made from `shading` alone.
    const SShading* alphaTechnique; // a second technique, or null
};

// In the order of the default effect numbers.
const SDefaultEffect kDefaults[lumora::kDefaultEffectCount - 1] = {
    {&kColoured, 0, nullptr},
    {&kColoured, BLEND, nullptr},
    {&kMaterialColoured, BLEND, nullptr},
    {&kColoured, NO_DEPTH, nullptr},
    {&kColoured, BLEND | NO_DEPTH, nullptr},
    {&kTextured, 0, nullptr},
    {&kTextured, BLEND, nullptr},
    {&kTextured, BLEND | NO_DEPTH, &kTexturedAlpha},
    {&kTextured, BLEND | ADDITIVE | NO_DEPTH, nullptr},
    {&kTextured, BLEND, nullptr},
    {&kTextured, BLEND | NO_DEPTH, &kTexturedAlpha},
    {&kTextured, NO_DEPTH, nullptr},
    {&kOnFar, NO_DEPTH_WRITE, nullptr},
    {&kCubeOnFar, NO_DEPTH_WRITE, nullptr},
    {&kColourFiltered, BLEND, nullptr},
    {&kMultiTextured, BLEND, nullptr},
    {&kLerp, NO_DEPTH, nullptr},
};

// The texture parameters of "Force Commit Texture", one technique each, in texture-type order; the
// programmable profile has two-dimensional and cube textures only.
const struct {
    const char* parameter;
    bool cube;
} kPrimingTextures[] = {
    {"texture1d", false},  {"texture2d", false},   {"texture3d", false},
    {"textureCube", true}, {"textureRect", false},
};

SParameterSource white(const char* name) {
    SParameterSource parameter;
    parameter.name = name;
    parameter.valueType = lumora::collada::ECPT_FLOAT4;
    // One word per component of the four-component type; 1.0f is stored as its bits, 0x3F800000.
    for (float component : {1.0f, 1.0f, 1.0f, 1.0f})
        parameter.words.push_back(floatWord(component));
    return parameter;
}

std::array<uint32_t, 15> statesOf(uint32_t flags) {
    namespace renderpass = lumora::video::detail::renderpass;
    // States that no flag touches keep the values of a newly made render state.
    renderpass::SRenderState state;
    if (flags & BLEND) {
        state.set(renderpass::BlendEnable, 1);
        state.set(renderpass::BlendSource, lumora::video::EBF_SRC_ALPHA);
        state.set(renderpass::BlendDestination,
                  (flags & ADDITIVE) ? lumora::video::EBF_ONE : lumora::video::EBF_ONE_MINUS_SRC_ALPHA);
    }
    // Source times zero plus target times one leaves the target as it was, so the draw happens
    // without a visible result. This comes after BLEND so that its factors win if both flags are
    // given.
    if (flags & KEEP_TARGET) {
        state.set(renderpass::BlendEnable, 1);
        state.set(renderpass::BlendSource, lumora::video::EBF_ZERO);
        state.set(renderpass::BlendDestination, lumora::video::EBF_ONE);
    }
    if (flags & NO_DEPTH) state.set(renderpass::DepthTestEnable, 0);
    if (flags & (NO_DEPTH | NO_DEPTH_WRITE)) state.set(renderpass::DepthWriteEnable, 0);
    return renderStateWords(state);
}

// A pass binding the named effect parameters to the uniforms of the symbols.
SPassSource passOf(const SEffectSource& effect, const char* vertex, const char* fragment,
                   const std::vector<std::pair<const char*, const char*>>& bindings, uint32_t flags) {
    SPassSource pass;
    pass.vertexProgram = vertex;
    pass.fragmentProgram = fragment;
    pass.renderStates = statesOf(flags);
    // The effect's programmable parameters must be complete by now: the position found here is
    // what the binding stores.
    const std::vector<SParameterSource>& parameters = effect.parameters[EPS_PROGRAMMABLE];
    // A name the effect lacks gives no binding and no error, so a misspelt parameter shows up only
    // as an unbound uniform.
    for (const auto& bound : bindings)
        for (size_t i = 0; i < parameters.size(); ++i)
            if (parameters[i].name == bound.first) {
                SBindingSource binding;
                binding.symbol = bound.second;
                binding.index = uint32_t(i);
                pass.bindings.push_back(binding);
            }
    return pass;
}

// Here the parameter and the uniform share one name; primingEffect is the case where they differ
// and builds its own pairs.
std::vector<std::pair<const char*, const char*>> boundByName(const SShading& shading) {
    std::vector<std::pair<const char*, const char*>> bindings;
    for (const char* parameter : shading.parameters)
        bindings.emplace_back(parameter, parameter);
    return bindings;
}

void addTechnique(SEffectSource& effect, const std::string& name, SPassSource pass) {
    SPassSource fixed;
    // The fixed-function pass gets zeroed texture stages and no bindings; the render states are
    // the only thing it shares with the programmable one.
    fixed.textureStages.assign(lumora::collada::dbrecord::kFixedPassTextureStagesSize, 0);
    // Copied before `pass` is moved from in the next statement.
    fixed.renderStates = pass.renderStates;
    // Both profiles receive the technique in the same call, so a technique has the same index and
    // name in each.
    effect.profiles[EPS_PROGRAMMABLE].techniques.push_back({name, {std::move(pass)}});
    effect.profiles[EPS_FIXED].techniques.push_back({name, {fixed}});
}

SEffectSource defaultEffectOf(const char* name, const SDefaultEffect& entry) {
    SEffectSource effect;
    effect.id = effect.name = name;
    // Any name other than the colour becomes a sampler without an image; the cube form is taken
    // only for the shading of kCubeOnFar.
    for (const char* parameter : entry.shading->parameters)
        effect.parameters[EPS_PROGRAMMABLE].push_back(
            std::strcmp(parameter, kDefaultColour) == 0
                ? white(parameter)
                : samplerParameter(parameter, kNoSamplerImage, entry.shading == &kCubeOnFar));
    const SShading& shading = *entry.shading;
    addTechnique(effect, "Default",
                 passOf(effect, shading.vertex, shading.fragment, boundByName(shading), entry.states));
    if (entry.alphaTechnique)
        addTechnique(effect, "AlphaTexture",
                     passOf(effect, entry.alphaTechnique->vertex, entry.alphaTechnique->fragment,
                            boundByName(*entry.alphaTechnique), entry.states));
    return effect;
}

// The five techniques share one vertex program and two fragment programs. What differs is which
// parameter feeds the uniform "texture0": the "textureCube" technique binds parameter index 3 to
// it, through the cube program.
SEffectSource primingEffect(const char* name) {
    SEffectSource effect;
    effect.id = effect.name = name;
    for (const auto& texture : kPrimingTextures)
        effect.parameters[EPS_PROGRAMMABLE].push_back(
            samplerParameter(texture.parameter, kNoSamplerImage, texture.cube));
    // The texture's name also names its technique, so a technique can be looked up by the
    // parameter it samples.
    for (const auto& texture : kPrimingTextures)
        addTechnique(effect, texture.parameter,
                     passOf(effect, "DefaultPoint.vs",
                            texture.cube ? "DefaultPrimeCube.fs" : "DefaultPrime2D.fs",
                            {{texture.parameter, kDefaultTexture}}, NO_DEPTH | KEEP_TARGET));
    return effect;
}

} // namespace

SDatabaseSource defaultEffectDatabase() {
    SDatabaseSource source;
    const char* const* names = lumora::getDefaultEffectNames();
    // Row i of kDefaults gets name i, so the rows have to follow the engine's order; a swapped
    // pair would give two effects each other's looks.
    for (size_t i = 0; i < sizeof(kDefaults) / sizeof(kDefaults[0]); ++i)
        source.effects.push_back(defaultEffectOf(names[i], kDefaults[i]));
    // The last name has no row in kDefaults, which is one shorter than the list of names.
    source.effects.push_back(primingEffect(names[lumora::kDefaultEffectCount - 1]));
    return source;
}

} // namespace bdae
