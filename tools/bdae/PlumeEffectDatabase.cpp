/*
 * Builds in memory the effect database the vector player draws with: three effects, each a
 * parameter list plus a set of named techniques. Tables of techniques are assembled first, then
 * plumeEffectOf turns each row into one shader pass and one fixed-function pass that share the
 * same blend state. A pass refers to a parameter by its position in the effect's list, so the
 * order of the lists in plumeEffectDatabase decides the binding indices. Parameters are matched by
 * address, which makes the file-level constants the identity of a parameter and not just its
 * description.
 */
#include "bdae/PlumeEffectDatabase.h"

#include "bdae/RenderStateWords.h"
#include "lumora/collada/EffectRecords.h"
#include "lumora/collada/MaterialValues.h"

#include <string>
#include <vector>

namespace bdae {
namespace {

namespace collada = lumora::collada;

constexpr char kVertexProgram[] = "Plume.vs";
// Each define ends with a newline because they are concatenated: "multiply-split" gets the
// premultiply line followed by the split line, and without the break both would run into one
// directive.
constexpr char kSplitDefine[] = "#define PLUME_SPLIT_ALPHA\n";
constexpr char kPremultiplyDefine[] = "#define PLUME_PREMULTIPLY\n";
constexpr char kHorizontalDefine[] = "#define PLUME_HORIZONTAL\n";
constexpr char kFillDefine[] = "#define PLUME_FILL\n";
constexpr char kAlphaDefine[] = "#define PLUME_ALPHA\n";
constexpr char kTextureDefine[] = "#define PLUME_TEXTURE\n";

// An effect parameter and the uniform its passes bind it to.
struct SParameter {
    const char* name;
    // May differ from the name: "component-select" is what a material sets, while the pass binds
    // it to the uniform "diffuseColor".
    const char* uniform;
    int32_t type;
};

const SParameter kTexture = {"texture0", "texture0", collada::ECPT_SAMPLER2D};
const SParameter kComponent = {"component-select", "diffuseColor", collada::ECPT_FLOAT4};
const SParameter kAdditive = {"additive-color", "additiveColor", collada::ECPT_FLOAT4};
const SParameter kCb = {"texture-cb", "textureCb", collada::ECPT_SAMPLER2D};
const SParameter kCr = {"texture-cr", "textureCr", collada::ECPT_SAMPLER2D};
const SParameter kBlurSize = {"blur-size", "blurSize", collada::ECPT_FLOAT};
const SParameter kColorMatrix = {"color-matrix", "colorMatrix", collada::ECPT_FLOAT4X4};
const SParameter kColorOffset = {"color-matrix2", "colorOffset", collada::ECPT_FLOAT4};
const SParameter kMap = {"texture-map", "textureMap", collada::ECPT_SAMPLER2D};
const SParameter kMapComponent = {"component", "mapComponent", collada::ECPT_INT2};
const SParameter kScale = {"scale", "mapScaleFactor", collada::ECPT_FLOAT2};
const SParameter kMapPoint = {"map-point", "mapPoint", collada::ECPT_FLOAT2};
const SParameter kMapScale = {"map-scale", "mapScale", collada::ECPT_FLOAT2};

// NO_BLEND has no row in the factor table of stateOf; a new blend mode needs one there, or its
// state comes back without blend settings.
enum EBlend { NO_BLEND, NORMAL, PREMULTIPLIED, MULTIPLY, SCREEN, OVERLAY };

struct STechnique {
    std::string name;
    // Not owned; the callers pass string literals, which outlive the technique.
    const char* fragment;
    std::string defines;
    EBlend blend;
    // A subset of the effect's parameter list. A parameter missing from that list gets no binding,
    // without any error.
    std::vector<const SParameter*> bound;
};

lumora::video::detail::renderpass::SRenderState stateOf(EBlend blend) {
    namespace renderpass = lumora::video::detail::renderpass;
    namespace video = lumora::video;
    renderpass::SRenderState state;
    state.set(renderpass::DepthTestEnable, 0);
    state.set(renderpass::DepthWriteEnable, 0);
    state.set(renderpass::CullEnable, 0);
    if (blend == NO_BLEND) return state;
    // With s the shader's output and d the target: NORMAL gives s*a + d*(1-a), so 1.0 at alpha
    // 0.25 over 0.4 becomes 0.55. SCREEN gives s + d*(1-s), 0.5 over 0.5 becoming 0.75, and
    // OVERLAY gives 2*s*d. Apart from NORMAL no row scales the source by its alpha, so the colour
    // has to arrive already multiplied.
    const struct {
        EBlend blend;
        video::E_BLEND_FACTOR source;
        video::E_BLEND_FACTOR destination;
    } factors[] = {
        {NORMAL, video::EBF_SRC_ALPHA, video::EBF_ONE_MINUS_SRC_ALPHA},
        {PREMULTIPLIED, video::EBF_ONE, video::EBF_ONE_MINUS_SRC_ALPHA},
        {MULTIPLY, video::EBF_DST_COLOR, video::EBF_ONE_MINUS_SRC_ALPHA},
        {SCREEN, video::EBF_ONE, video::EBF_ONE_MINUS_SRC_COLOR},
        {OVERLAY, video::EBF_DST_COLOR, video::EBF_SRC_COLOR},
    };
    for (const auto& row : factors)
        if (row.blend == blend) {
            state.set(renderpass::BlendEnable, 1);
            state.set(renderpass::BlendSource, row.source);
            state.set(renderpass::BlendDestination, row.destination);
        }
    return state;
}

// Parameters other than samplers carry only a name and a type; no default value words are filled
// in.
SParameterSource parameterOf(const SParameter& parameter) {
    if (parameter.type == collada::ECPT_SAMPLER2D) return samplerParameter(parameter.name);
    SParameterSource source;
    source.name = parameter.name;
    source.valueType = parameter.type;
    return source;
}

// Expects every pointer in a technique's bound list to be one of those in parameters. Techniques
// keep their order, and the two profiles hold the same names at the same positions.
SEffectSource plumeEffectOf(const char* name, const std::vector<const SParameter*>& parameters,
                            const std::vector<STechnique>& techniques) {
    SEffectSource effect;
    effect.id = effect.name = name;
    // Both profiles declare the parameters, so that every driver's material takes the values.
    for (const SParameter* parameter : parameters)
        for (int profile : {EPS_PROGRAMMABLE, EPS_FIXED})
            effect.parameters[size_t(profile)].push_back(parameterOf(*parameter));
    for (const STechnique& technique : techniques) {
        SPassSource pass;
        pass.vertexProgram = kVertexProgram;
        pass.fragmentProgram = technique.fragment;
        pass.fragmentDefines = technique.defines;
        pass.renderStates = renderStateWords(stateOf(technique.blend));
        // Compares addresses, not names, so a copy of an SParameter would never match.
        for (const SParameter* bound : technique.bound)
            for (size_t i = 0; i < parameters.size(); ++i)
                if (parameters[i] == bound) {
                    SBindingSource binding;
                    binding.symbol = bound->uniform;
                    // The position in the effect's list, not in the technique's: "blurh" binds two
                    // parameters, and its blur size gets index 3 because it is fourth in the post
                    // list.
                    binding.index = uint32_t(i);
                    pass.bindings.push_back(binding);
                }
        // The fixed-function profile draws the texture as it is.
        SPassSource fixed;
        fixed.textureStages.assign(collada::dbrecord::kFixedPassTextureStagesSize, 0);
        // Same blending as the shader pass, but no bindings are added here.
        fixed.renderStates = pass.renderStates;
        effect.profiles[EPS_PROGRAMMABLE].techniques.push_back({technique.name, {pass}});
        effect.profiles[EPS_FIXED].techniques.push_back({technique.name, {fixed}});
    }
    return effect;
}

// The four drawing techniques of a fragment program, each followed by its "-split" twin.
std::vector<STechnique> drawingTechniques(const char* fragment, const std::vector<const SParameter*>& bound) {
    const struct {
        const char* name;
        EBlend blend;
    } blends[] = {{"default", NORMAL}, {"multiply", MULTIPLY}, {"screen", SCREEN}, {"overlay", OVERLAY}};
    std::vector<STechnique> techniques;
    for (const auto& blend : blends) {
        // Only NORMAL multiplies by alpha in the blend unit; the other three modes leave that to
        // the fragment program, hence the define.
        const std::string premultiply = blend.blend == NORMAL ? "" : kPremultiplyDefine;
        techniques.push_back({blend.name, fragment, premultiply, blend.blend, bound});
        techniques.push_back(
            {std::string(blend.name) + "-split", fragment, premultiply + kSplitDefine, blend.blend, bound});
    }
    return techniques;
}

// The normal drawing's twins without an additive colour: the colour fill, the alpha-only texture and
// any other texture.
void addPlainTwins(std::vector<STechnique>& techniques, const char* fragment) {
    // Each twin binds just what its variant needs: "-fill" binds nothing, the other two only the
    // texture. The effect still declares the full parameter list.
    const struct {
        const char* suffix;
        const char* define;
        std::vector<const SParameter*> bound;
    } twins[] = {{"-fill", kFillDefine, {}},
                 {"-alpha", kAlphaDefine, {&kTexture}},
                 {"-texture", kTextureDefine, {&kTexture}}};
    // Appends to the existing list, so the three twins follow the eight techniques from
    // drawingTechniques. All use NORMAL blending and therefore take no premultiply define.
    for (const auto& twin : twins)
        techniques.push_back(
            {std::string("default") + twin.suffix, fragment, twin.define, NORMAL, twin.bound});
}

} // namespace

SDatabaseSource plumeEffectDatabase() {
    const std::vector<const SParameter*> drawing = {&kTexture, &kComponent, &kAdditive};
    const std::vector<const SParameter*> video = {&kTexture, &kComponent, &kCb, &kCr};
    // Starts with the same three parameters as the drawing list, so "default_premultiply" binds
    // them at indices 0 to 2 here as well. Inserting an entry shifts the indices of all that
    // follow.
    const std::vector<const SParameter*> post = {&kTexture,     &kComponent,   &kAdditive, &kBlurSize,
                                                 &kColorMatrix, &kColorOffset, &kMap,      &kMapComponent,
                                                 &kScale,       &kMapPoint,    &kMapScale};
    SDatabaseSource source;
    // The twins have to be added before plumeEffectOf runs, since it builds the passes from the
    // list as it stands. Only "plume-fx" gets them; the video effect keeps the eight basic
    // techniques.
    std::vector<STechnique> drawingPasses = drawingTechniques("PlumeTextured.fs", drawing);
    addPlainTwins(drawingPasses, "PlumeTextured.fs");
    source.effects.push_back(plumeEffectOf("plume-fx", drawing, drawingPasses));
    source.effects.push_back(
        plumeEffectOf("plume-video-fx", video, drawingTechniques("PlumeVideo.fs", video)));
    // The two blur techniques share one fragment program and differ only in the horizontal define.
    // Steps with NO_BLEND replace the target's content instead of mixing with it.
    source.effects.push_back(plumeEffectOf(
        "plume-post-fx", post,
        {{"default_premultiply", "PlumeTextured.fs", kPremultiplyDefine, PREMULTIPLIED, drawing},
         {"demultiply", "PlumeDemultiply.fs", "", NORMAL, {&kTexture}},
         {"blurh", "PlumeBlur.fs", kHorizontalDefine, NO_BLEND, {&kTexture, &kBlurSize}},
         {"blurv", "PlumeBlur.fs", "", NO_BLEND, {&kTexture, &kBlurSize}},
         {"color", "PlumeColorMatrix.fs", "", NO_BLEND, {&kTexture, &kColorMatrix, &kColorOffset}},
         {"displacement",
          "PlumeDisplacement.fs",
          "",
          NO_BLEND,
          {&kTexture, &kMap, &kMapComponent, &kScale, &kMapPoint, &kMapScale}}}));
    return source;
}

} // namespace bdae
