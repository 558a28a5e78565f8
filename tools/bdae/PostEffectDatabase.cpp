/*
 * Turns a table of full-screen effects into a database in which effect i and material i belong
 * together. For each row, postEffectOf declares the samplers first and then the float values with
 * their defaults, and binds each one under its own name. Parameter positions serve as binding
 * indices and row positions as effect indices, so order matters in both.
 */
#include "bdae/PostEffectDatabase.h"

#include "lumora/collada/EffectRecords.h"
#include "lumora/collada/MaterialValues.h"

namespace bdae {
namespace {

// ECPT_FLOAT to ECPT_FLOAT4 by component count.
SParameterSource postFloatParameter(const std::string& name, const std::vector<float>& components) {
    SParameterSource parameter;
    parameter.name = name;
    // Relies on the four float types having consecutive values: one component gives ECPT_FLOAT,
    // the four of a threshold give ECPT_FLOAT + 3. The list must hold one to four components.
    parameter.valueType = int32_t(lumora::collada::ECPT_FLOAT + components.size() - 1);
    for (float component : components)
        parameter.words.push_back(floatWord(component));
    return parameter;
}

SEffectSource postEffectOf(const SPostEffectSource& post) {
    SEffectSource effect;
    effect.id = post.name;
    effect.name = post.name;
    std::vector<SParameterSource>& parameters = effect.parameters[EPS_PROGRAMMABLE];
    parameters.push_back(samplerParameter("texture0"));
    // Comes before the values, so it moves them up by one: "scale" has index 2 in "Lens", whereas
    // the first value of "Bloom" has index 1.
    if (post.secondTexture) parameters.push_back(samplerParameter("texture1"));
    for (const auto& value : post.values)
        parameters.push_back(postFloatParameter(value.first, value.second));
    SPassSource pass;
    pass.vertexProgram = kPostEffectVertexProgram;
    pass.fragmentProgram = postEffectFragmentProgram(post.name);
    // Runs once the list is complete, as the index is the parameter's final position. Unlike in
    // the player's effects, the uniform has the same name as the parameter.
    for (size_t i = 0; i < parameters.size(); ++i) {
        SBindingSource binding;
        binding.symbol = parameters[i].name;
        binding.index = uint32_t(i);
        pass.bindings.push_back(binding);
    }
    effect.profiles[EPS_PROGRAMMABLE].techniques = {{"Default", {pass}}};
    // The fixed-function profile (and the null driver's) draws the texture as it is.
    SPassSource fixed;
    fixed.textureStages.assign(lumora::collada::dbrecord::kFixedPassTextureStagesSize, 0);
    effect.profiles[EPS_FIXED].techniques = {{"Default", {fixed}}};
    return effect;
}

} // namespace

// The header's extern declaration gives this array external linkage; a const at namespace scope
// would otherwise be private to this source.
const char kPostEffectVertexProgram[] = "PostEffect.vs";

// "Blur" gives "PostEffectBlur.fs", so renaming an effect also changes the shader file it needs.
std::string postEffectFragmentProgram(const std::string& name) {
    return "PostEffect" + name + ".fs";
}

// A row's position becomes its effect index in postEffectDatabase; reordering or inserting rows
// renumbers the effects.
std::vector<SPostEffectSource> postEffects() {
    return {
        {"Null", {}, false},
        {"Photo", {{"offsetX", {0.004f}}, {"offsetY", {0.005f}}}, false},
        {"Bloom",
         {{"blurOffsetX", {0.002f}},
          {"blurOffsetY", {0.0025f}},
          {"threshold", {0.5f, 0.5f, 0.5f, 0.0f}},
          {"bloomFactor", {1.0f, 1.0f, 1.0f, 1.0f}}},
         false},
        {"Blur", {{"blurOffsetX", {0.002f}}, {"blurOffsetY", {0.0025f}}, {"scale", {0.2f}}}, false},
        {"Filter",
         {{"offsetX", {0.008f}},
          {"offsetY", {0.01f}},
          {"offset", {0.0f}},
          {"weight0", {0.0f, 0.0f, 0.0f}},
          {"weight1", {0.0f, 1.0f, 0.0f}},
          {"weight2", {0.0f, 0.0f, 0.0f}}},
         false},
        {"Flash",
         {{"threshold", {0.0f, 0.0f, 0.0f, 0.0f}}, {"blurOffsetX", {0.004f}}, {"blurOffsetY", {0.005f}}},
         false},
        {"Lens",
         {{"scale", {-0.25f}}, {"uvScale", {1.0f}}, {"offsetX", {0.03125f}}, {"offsetY", {0.1875f}}},
         true},
        {"DepthOfFieldPro", {{"force", {0.0039f}}, {"focus", {0.68f}}, {"range", {2.04f}}}, true},
        {"DepthOfField", {{"scale", {0.004f}}, {"focus", {1.0f}}}, false},
        {"RadialBlur", {{"center", {0.5f, 0.5f}}, {"scale", {-0.01f}}}, false},
    };
}

SDatabaseSource postEffectDatabase(const std::vector<SPostEffectSource>& effects) {
    SDatabaseSource source;
    for (size_t i = 0; i < effects.size(); ++i) {
        source.effects.push_back(postEffectOf(effects[i]));
        SMaterialSource material;
        material.id = effects[i].name;
        // Valid because exactly one effect is pushed per round into a list that starts empty:
        // "Blur", fourth in postEffects, gets 3. An empty input gives a database without effects
        // or materials.
        material.effect = int32_t(i);
        source.materials.push_back(material);
    }
    return source;
}

} // namespace bdae
