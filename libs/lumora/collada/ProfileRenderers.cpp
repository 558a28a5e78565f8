/*
 * Builds a material renderer from a list of effects, using the stored profile that suits the video
 * driver. createMaterialRenderer picks a traits struct from the driver type; the traits tell the
 * shared builder where a pass keeps its states and bindings, how its shader is made and how a
 * binding finds its shader parameter. The builder works in a fixed order: technique selections,
 * techniques with their passes, parameters and bindings, then default values once the assembly has
 * ended. Effects after the first join techniques and parameters of the same name already in the
 * assembly. Failed shaders and unresolved symbols are logged and the build goes on.
 */
#include "lumora/collada/ProfileRenderers.h"

#include "lumora/collada/ColladaDatabase.h"
#include "lumora/collada/EffectRecords.h"
#include "lumora/collada/MaterialValues.h"
#include "lumora/collada/RendererAssembly.h"
#include "lumora/core/Printer.h"
#include "lumora/core/ProcessBufferHeap.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/material/FixedGLShaderManager.h"
#include "lumora/video/opengles/GLSLShaderManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace lumora {
namespace collada {

using namespace dbrecord;

namespace {

constexpr uint16_t kNoIndex = video::IShader::kNoIndex;
constexpr uint32_t kProfileWord = 4;
// Passed to bindParameter as the type of a parameter that is not a light; a light passes the type
// of its shader parameter instead.
constexpr uint8_t kUnknownType = 0xFF;
constexpr uint32_t kLightSemantic = 19;
constexpr uint32_t kMultidimensional = 2;
// Masks over the driver type: 0x7 matches the bits 1, 2 and 4, and 0x18 the bits 8 and 16. Type 0
// matches neither and is compared on its own.
constexpr uint32_t kFixedFunctionDrivers = 0x7;
constexpr uint32_t kProgrammableDrivers = 0x18;
constexpr size_t kNullShaderNameSize = 7; // six digits and the end

// Bits [low, low + count) of the word.
uint32_t field(uint32_t word, uint32_t low, uint32_t count) {
    // The count must stay below 32, because shifting a 32-bit one by 32 is undefined. For example,
    // field(0xB4, 4, 3) shifts to 0xB and masks with 7, which gives 3.
    return word >> low & ((1u << count) - 1u);
}

// Collects scattered bit fields into one word. State bits that no move names stay zero, and since
// the fields are merged with OR, two moves must not target the same state bits.
template <size_t N> uint32_t moveBits(const uint32_t* source, const SStoredStateField (&moves)[N]) {
    uint32_t word = 0;
    for (const SStoredStateField& move : moves)
        word |= field(source[move.storedWord], move.storedLow, move.count) << move.stateLow;
    return word;
}

// Stored texts can be null, while "%s", strcmp and std::string all need a real string.
const char* orEmpty(const char* text) {
    return text ? text : "";
}

const char* shaderParameterTypeName(uint32_t type) {
    return type < video::ESPT_COUNT ? video::getShaderParameterTypeNames()[type] : "unknown";
}

// What a profile's shader creation reads.
struct SPassSource {
    // The references are borrowed from the build in progress, so a source is only good for the
    // createShader call it is made for.
    const CColladaDatabase& database;
    video::IVideoDriver& driver;
    CColladaFactory& factory;
    SResRecord effect;
    SResRecord technique;
    SResRecord pass;
};

// Occurrence search state of one pass: the first index found for each parameter type.
struct SLookupCursors {
    // Zeroed, so the first search for a type starts at index 0. bindTechnique makes a new set for
    // each pass, since the indices only mean something within one shader.
    uint16_t firstOf[video::ESPT_COUNT] = {};
};

} // namespace

// The traits structs offer the same constants and the same three static functions, which
// CProfileBuild uses by name; a new profile has to supply them all. They stay outside the unnamed
// namespace because a template instantiated over a type from there could not be linked from
// another source file.
struct SProfileGLESTraits {
    static constexpr uint32_t kProfile = kEffectFixedProfile;
    static constexpr uint32_t kPassSize = kFixedPassSize;
    static constexpr uint32_t kRenderStates = kFixedPassRenderStates;
    static constexpr uint32_t kBindings = kFixedPassBindings;

    // The fixed-function shader of the pass's two states, through the driver's fixed-function manager.
    static boost::intrusive_ptr<video::IShader> createShader(const SPassSource& source) {
        // The cast gives null when the driver has another kind of shader manager, and the pass
        // then ends up without a shader. The holds test has to come before the memcpy below, which
        // reads the raw address with no bounds check of its own.
        auto* shaders = dynamic_cast<video::CFixedGLShaderManager*>(source.driver.getShaderManager());
        if (!shaders || !source.pass.holds(kFixedPassTextureStages, kFixedPassTextureStagesSize))
            return nullptr;
        video::SFixedGLShaderVertexState vertex;
        vertex.Word = source.pass.u32(kFixedPassVertexState);
        video::SFixedGLShaderFragmentState fragment;
        static_assert(sizeof(fragment) == kFixedPassTextureStagesSize,
                      "the stored state is the fragment state");
        std::memcpy(&fragment, source.pass.getAddress() + kFixedPassTextureStages, sizeof(fragment));
        return shaders->createShader("", vertex, fragment);
    }

    // Finds the binding's shader parameter by type, stage and occurrence, the occurrence being
    // counted from zero. With matches at 3, 5 and 9 and an occurrence of 2, the first search gives
    // 3, the next starts at 4 and gives 5, and the last starts at 6 and gives 9.
    static uint16_t findParameter(const video::IShader& shader, const SResRecord& binding,
                                  SLookupCursors& cursors) {
        const uint16_t type = binding.u32(kBindingType) & 0xFFFF;
        // The type indexes firstOf below, so it has to be checked first.
        if (type >= video::ESPT_COUNT) return kNoIndex;
        const uint8_t stage = binding.u8(kBindingGroup);
        uint16_t index = shader.getParameterIndex(static_cast<uint8_t>(type), stage, cursors.firstOf[type]);
        if (index == kNoIndex) return kNoIndex;
        // The cursor keeps the first match and not the final one, because each binding's
        // occurrence is counted from the first match again.
        cursors.firstOf[type] = index;
        // Stored as two bytes, low byte first, and read as signed. Zero or a negative value skips
        // the loop and leaves the first match.
        const auto occurrence =
            static_cast<int16_t>(binding.u8(kBindingOccurrence) | binding.u8(kBindingOccurrence + 1) << 8);
        for (int16_t n = 0; n < occurrence && index != kNoIndex; ++n)
            index =
                shader.getParameterIndex(static_cast<uint8_t>(type), stage, static_cast<uint16_t>(index + 1));
        return index;
    }

    static std::string symbolOf(const SResRecord& binding) {
        return shaderParameterTypeName(binding.u32(kBindingType) & 0xFFFF);
    }
};

struct SProfileGLES2Traits {
    static constexpr uint32_t kProfile = kEffectProgrammableProfile;
    static constexpr uint32_t kPassSize = kProgramPassSize;
    static constexpr uint32_t kRenderStates = kProgramPassRenderStates;
    static constexpr uint32_t kBindings = kProgramPassBindings;

    // The program of the pass's two sources with their defines, named by all four.
    static boost::intrusive_ptr<video::IShader> createShader(const SPassSource& source) {
        const char* vertex = source.pass.text(kProgramPassVertexProgram);
        const char* fragment = source.pass.text(kProgramPassFragmentProgram);
        video::IShaderManager* shaders = source.driver.getShaderManager();
        if (!vertex || !fragment || !shaders) return nullptr;
        std::string vertexDefines;
        std::string fragmentDefines;
        source.factory.getShaderDefines(source.database, source.effect, source.technique, source.pass,
                                        vertexDefines, fragmentDefines);
        // The defines are part of the name, so that the same two sources built with different
        // defines do not share one name. A manager that is not the GLSL one gets this name and
        // nothing else.
        const std::string name = std::string(vertex) + vertexDefines + fragment + fragmentDefines;
        if (auto* glsl = dynamic_cast<video::CGLSLShaderManager*>(shaders))
            return glsl->createShader(name.c_str(), vertex, vertexDefines.c_str(), fragment,
                                      fragmentDefines.c_str());
        return shaders->getOrCreateShader(name.c_str());
    }

    // Looks the symbol up by name within the binding's stage, so it needs no cursors. A binding
    // without a symbol counts as not found, and the caller logs it with an empty name.
    static uint16_t findParameter(const video::IShader& shader, const SResRecord& binding, SLookupCursors&) {
        const char* symbol = binding.text(kBindingSymbol);
        return symbol ? shader.getParameterIndexByName(symbol, binding.u8(kBindingGroup), 0) : kNoIndex;
    }

    static std::string symbolOf(const SResRecord& binding) { return orEmpty(binding.text(kBindingSymbol)); }
};

struct SProfileNullTraits {
    static constexpr uint32_t kProfile = kEffectFixedProfile;
    static constexpr uint32_t kPassSize = kFixedPassSize;
    static constexpr uint32_t kRenderStates = kFixedPassRenderStates;
    static constexpr uint32_t kBindings = kFixedPassBindings;

    // An empty shader under the next number; loading is single-threaded.
    static boost::intrusive_ptr<video::IShader> createShader(const SPassSource& source) {
        // Lives as long as the program, so the numbering runs on from one renderer to the next
        // instead of starting again at 0 with each build.
        static uint32_t counter = 0;
        char name[kNullShaderNameSize];
        std::snprintf(name, sizeof(name), "%u", counter++);
        video::IShaderManager* shaders = source.driver.getShaderManager();
        return shaders ? shaders->getOrCreateShader(name) : nullptr;
    }

    // Ignores the occurrence: bindings of the same type and stage all resolve to the first match.
    static uint16_t findParameter(const video::IShader& shader, const SResRecord& binding, SLookupCursors&) {
        const uint16_t type = binding.u32(kBindingType) & 0xFFFF;
        return type < video::ESPT_COUNT
                   ? shader.getParameterIndex(static_cast<uint8_t>(type), binding.u8(kBindingGroup), 0)
                   : kNoIndex;
    }

    static std::string symbolOf(const SResRecord& binding) { return SProfileGLESTraits::symbolOf(binding); }
};

// Rebuilds the driver's render state from the stored words. The first two state words are put
// together from bit fields; the words after them are whole stored words, copied in the order
// kStoredPlainWords gives.
video::detail::renderpass::SRenderState convertRenderStates(const SResRecord& block) {
    uint32_t source[kRenderStateWords] = {};
    for (uint32_t i = 0; i < kRenderStateWords; ++i)
        source[i] = block.u32(i * kProfileWord);
    uint32_t words[kStateWords] = {moveBits(source, kStateWord0Fields), moveBits(source, kStateWord1Fields)};
    // The table may have at most kStateWords - 2 entries, as each one fills the state word two
    // places after its own index.
    for (size_t i = 0; i < sizeof(kStoredPlainWords) / sizeof(kStoredPlainWords[0]); ++i)
        words[2 + i] = source[kStoredPlainWords[i]];
    video::detail::renderpass::SRenderState state;
    static_assert(sizeof(words) == sizeof(state), "the render state is eight words");
    // Copies the bytes because the state is a type of its own; the assertion above stops the build
    // if its size and the word array ever differ.
    std::memcpy(&state, words, sizeof(state));
    return state;
}

namespace {

// Builds one renderer from the effects of a list under one profile.
template <class Traits> class CProfileBuild {
public:
    // Keeps references to the database, driver, effect list and factory, so these must outlive the
    // build. One selection is reserved per effect, at the same index as the effect.
    CProfileBuild(const CColladaDatabase& database, video::IVideoDriver& driver, const SEffectList& effects,
                  CRootSceneNode* root, CColladaFactory& factory)
        : database_(database), driver_(driver), effects_(effects), root_(root), factory_(factory),
          assembly_(driver), selections_(effects.size()) {}

    // The names of a selection go back through the release function that came with them. This
    // waits until the build is destroyed because techniqueFor hands out pointers into those names.
    ~CProfileBuild() {
        for (STechniqueSelection& selection : selections_)
            if (selection.release && selection.names) selection.release(selection.names);
    }

    boost::intrusive_ptr<video::CMaterialRenderer> build(const char* name) {
        uint32_t techniqueCount = 0;
        // Every selection has to be known before the techniques are built, because handles_ is
        // sized for the effect with the most techniques. Effects with 2 and 5 techniques give 5
        // handles.
        for (size_t e = 0; e < effects_.size(); ++e) {
            const SEffectListEntry& entry = effects_[e];
            factory_.getTechniqueSelection(entry.database, entry.effect, profileOf(entry), selections_[e]);
            techniqueCount = std::max(techniqueCount, techniqueCountOf(e));
        }
        video::CMaterialRendererManager& manager = driver_.getMaterialRendererManager();
        const uint16_t existing = assembly_.begin(name);
        // When begin leaves the assembly closed, the renderer under the index it returned is the
        // result, and no technique, binding or default value is touched.
        if (!assembly_.isOpen()) return manager.getRenderer(existing);
        handles_.assign(techniqueCount, CRendererAssembly::kNoTechnique);
        for (size_t e = 0; e < effects_.size(); ++e)
            addEffect(e);
        boost::intrusive_ptr<video::CMaterialRenderer> renderer = manager.getRenderer(assembly_.end());
        // Defaults are set on the finished renderer, since its parameter indices are what
        // setDefaultValues walks.
        if (renderer) setDefaultValues(renderer);
        return renderer;
    }

private:
    static SResRecord profileOf(const SEffectListEntry& entry) { return entry.effect.at(Traits::kProfile); }
    static SResList techniquesOf(const SResRecord& profile) {
        return SResList::of(profile, kProfileTechniques, kTechniqueSize);
    }
    static SResList parametersOf(const SResRecord& profile) {
        return SResList::of(profile, kProfileParameters, kParameterSize);
    }
    static SResList passesOf(const SResRecord& technique) {
        return SResList::of(technique, kTechniquePasses, Traits::kPassSize);
    }
    static SResList bindingsOf(const SResRecord& pass) {
        return SResList::of(pass, Traits::kBindings, kBindingSize);
    }

    // A selection with a count of zero means no selection: all techniques of the profile are then
    // used in their stored order.
    uint32_t techniqueCountOf(size_t e) const {
        const STechniqueSelection& selection = selections_[e];
        if (selection.count != 0) return selection.count;
        return static_cast<uint32_t>(techniquesOf(profileOf(effects_[e])).size());
    }

    // Renderer technique i of effect e: its name and the effect technique it is made of; a row byte
    // outside the row or a technique outside the list gives none.
    SResRecord techniqueFor(size_t e, uint32_t i, const char*& name) const {
        const STechniqueSelection& selection = selections_[e];
        const SResList techniques = techniquesOf(profileOf(effects_[e]));
        if (selection.count == 0) {
            name = techniques[static_cast<int32_t>(i)].text(kTechniqueName);
            return techniques[static_cast<int32_t>(i)];
        }
        name = selection.names[i];
        if (!selection.row.holds(i, 1)) return SResRecord();
        // The row maps renderer techniques to effect techniques. With row bytes 2 and 0, renderer
        // technique 0 is made of effect technique 2, and technique 1 of effect technique 0, each
        // under the selection's own name.
        return techniques[selection.row.u8(i)];
    }

    // Adds one effect in two rounds: first its techniques, then its parameters and their bindings.
    // Binding comes last because it needs both the technique handles and the declared parameters.
    void addEffect(size_t e) {
        const SEffectListEntry& entry = effects_[e];
        const SResRecord profile = profileOf(entry);
        const uint32_t count = techniqueCountOf(e);
        std::vector<SResRecord> sources(count);
        bool hasBindings = false;
        for (uint32_t i = 0; i < count; ++i) {
            const char* name = nullptr;
            sources[i] = techniqueFor(e, i, name);
            if (!sources[i] || !name) continue;
            // The first effect builds its techniques without a lookup. A later one first looks for
            // a technique of the same name and, if there is one, only adds bindings to it; its own
            // passes and render states are then not used to build anything.
            int32_t handle = e == 0 ? CRendererAssembly::kNoTechnique : assembly_.findTechnique(name);
            if (handle == CRendererAssembly::kNoTechnique) handle = buildTechnique(entry, sources[i], name);
            handles_[i] = handle;
            const SResList passes = passesOf(sources[i]);
            for (int32_t p = 0; p < passes.size(); ++p)
                hasBindings = hasBindings || bindingsOf(passes[p]).size() > 0;
        }
        const SResList parameters = parametersOf(profile);
        // An effect without parameters still goes on when it has bindings, because a global
        // binding refers to a name and needs no declared parameter.
        if (parameters.size() == 0 && !hasBindings) return;
        // Has the same order as the effect's parameter list, because a binding names its parameter
        // by the index in that list. The pointers are held while more parameters are added, so the
        // assembly must not move the ones it has.
        std::vector<CRendererAssembly::SParameter*> declared(static_cast<size_t>(parameters.size()), nullptr);
        for (int32_t k = 0; k < parameters.size(); ++k)
            declared[static_cast<size_t>(k)] = declareParameter(parameters[k], e > 0);
        for (uint32_t i = 0; i < count; ++i)
            if (sources[i] && handles_[i] != CRendererAssembly::kNoTechnique)
                bindTechnique(parameters, declared, handles_[i], sources[i]);
    }

    int32_t buildTechnique(const SEffectListEntry& entry, const SResRecord& technique, const char* name) {
        if (!assembly_.beginTechnique(name)) return CRendererAssembly::kNoTechnique;
        const SResList passes = passesOf(technique);
        for (int32_t j = 0; j < passes.size(); ++j) {
            const SPassSource source{entry.database, driver_, factory_, entry.effect, technique, passes[j]};
            const boost::intrusive_ptr<video::IShader> shader = Traits::createShader(source);
            if (!shader)
                os::Printer::logf(ELL_ERROR, "%s/%s/%s/pass_%i: shader creation failed",
                                  database_.getFileName(), orEmpty(entry.effect.text(kEffectName)), name, j);
            // The pass is added even when its shader failed. This keeps the pass numbers equal to
            // those of the effect, which bindTechnique relies on to pair bindings with shaders.
            assembly_.addPass(shader, convertRenderStates(passes[j].at(Traits::kRenderStates)));
        }
        return assembly_.endTechnique();
    }

    CRendererAssembly::SParameter* declareParameter(const SResRecord& parameter, bool reuse) {
        const char* name = parameter.text(kParameterName);
        // This only warns; the parameter is declared all the same.
        if (parameter.u32(kParameterDimensions) >= kMultidimensional)
            os::Printer::logf(ELL_WARNING, "%s/%s: multidimensional parameters not supported yet",
                              assembly_.getName(), orEmpty(name));
        // Parameters of later effects merge by name with those already declared, and the value
        // type and element count of the first declaration stay in force.
        if (reuse) {
            if (CRendererAssembly::SParameter* existing = assembly_.findParameter(name)) return existing;
        }
        const uint32_t colladaType = parameter.u32(kParameterValueType);
        // The light semantic overrides the stored value type, so the parameter is declared as a
        // whole light.
        const uint8_t valueType = parameter.u32(kParameterSemantic) == kLightSemantic
                                      ? static_cast<uint8_t>(video::ESPVT_LIGHT)
                                      : static_cast<uint8_t>(getColladaValueType(colladaType));
        const uint32_t elements = parameterElementCount(parameter);
        // The count is limited before it is narrowed to 16 bits: 70000 elements become 65534,
        // where a bare cast would give 4464.
        return assembly_.addParameter(name, valueType,
                                      static_cast<uint16_t>(std::min<uint32_t>(elements, 0xFFFE)));
    }

    // Connects each binding of the technique's passes to a global or a declared parameter. The
    // parameters and declared lists must belong to the same effect as the technique, as both are
    // indexed by the binding's target.
    void bindTechnique(const SResList& parameters,
                       const std::vector<CRendererAssembly::SParameter*>& declared, int32_t handle,
                       const SResRecord& technique) {
        const SResList passes = passesOf(technique);
        for (int32_t p = 0; p < passes.size(); ++p) {
            // The shader comes from the assembled technique, which an earlier effect may have
            // built, while the bindings come from this effect; the pass number is all that pairs
            // them.
            video::IShader* shader = assembly_.getPassShader(handle, static_cast<uint32_t>(p));
            SLookupCursors cursors;
            const SResList bindings = bindingsOf(passes[p]);
            for (int32_t b = 0; b < bindings.size(); ++b) {
                const SResRecord binding = bindings[b];
                const uint16_t index = shader ? Traits::findParameter(*shader, binding, cursors) : kNoIndex;
                // Also covers a pass without a shader, so the shader can be dereferenced below.
                // Only this binding is dropped.
                if (index == kNoIndex) {
                    os::Printer::logf(ELL_ERROR, "%s/%s: invalid bind symbol: %s", assembly_.getName(),
                                      assembly_.getTechniqueName(handle), Traits::symbolOf(binding).c_str());
                    continue;
                }
                const uint8_t stage = binding.u8(kBindingGroup);
                const video::SShaderParameterDef& target = shader->getParameters(stage)[index];
                // The kind decides how the target field is read: as a text, the name of a global
                // parameter, or as a number, the index of an effect parameter.
                if (binding.u8(kBindingKind) == kGlobalBinding) {
                    const uint16_t global = findOrAddGlobal(binding.text(kBindingTarget), target);
                    if (global != video::CGlobalMaterialParameterManager::kNoParameter)
                        assembly_.bindGlobalParameter(global, handle, static_cast<uint32_t>(p), index, stage);
                    continue;
                }
                const uint32_t k = binding.u32(kBindingTarget);
                // A target beyond the effect's parameters, or one that was not declared, is passed
                // over without a log entry.
                if (k >= declared.size() || !declared[k]) continue;
                // A light is one parameter of the renderer but can feed several shader parameters,
                // so each binding passes on the type of the shader parameter it feeds.
                const bool light =
                    parameters[static_cast<int32_t>(k)].u32(kParameterSemantic) == kLightSemantic;
                assembly_.bindParameter(declared[k], light ? target.Type : kUnknownType, handle,
                                        static_cast<uint32_t>(p), index, stage);
            }
        }
    }

    // The global parameter of the name, registered from the shader parameter when absent; every light
    // parameter registers as one whole light.
    uint16_t findOrAddGlobal(const char* name, const video::SShaderParameterDef& shaderParameter) {
        video::CGlobalMaterialParameterManager& globals = driver_.getGlobalMaterialParameters();
        const uint16_t id =
            name ? globals.getParameterID(name) : video::CGlobalMaterialParameterManager::kNoParameter;
        // A null name returns kNoParameter, which makes the caller skip the binding. A known name
        // returns its id, and the type, array size and sub-id it was registered with are left
        // alone.
        if (id != video::CGlobalMaterialParameterManager::kNoParameter || !name) return id;
        // Any type in the light range is registered as ESPT_LIGHT, so bindings for different
        // properties of one light that use the same name all share one id.
        const bool light = shaderParameter.Type >= video::ESPT_LIGHT &&
                           shaderParameter.Type <= video::ESPT_LIGHT_SPOTLIGHT_LOOKUPTABLE;
        return globals
            .addParameter(name, light ? uint8_t{video::ESPT_LIGHT} : shaderParameter.Type,
                          light ? uint8_t{video::ESPVT_LIGHT} : shaderParameter.ValueType,
                          shaderParameter.ArraySize, shaderParameter.SubID)
            .first;
    }

    // The effects' values become the renderer's defaults, matched by name in order.
    void setDefaultValues(const boost::intrusive_ptr<video::CMaterialRenderer>& renderer) {
        for (const SEffectListEntry& entry : effects_) {
            const SParameterValueContext context{&entry.database, &driver_, root_, renderer->getName()};
            const SResList parameters = parametersOf(profileOf(entry));
            // The search only moves forward, so both lists must keep the same order. With effect
            // parameters a, b, c and renderer parameters a, c, the first match is 0, and the
            // search for c then runs from 0 to 2.
            int32_t from = 0;
            for (uint16_t r = 0; r < renderer->getParameterCount(); ++r) {
                const char* name = renderer->getParameterDef(r)->Name.c_str();
                int32_t match = from;
                while (match < parameters.size() &&
                       std::strcmp(orEmpty(parameters[match].text(kParameterName)), name))
                    ++match;
                if (match >= parameters.size()) break;
                // Effects are handled in list order, so where two of them give a value for the
                // same parameter, the later one is written last.
                setParameterValue(context, renderer, r, parameters[match]);
                from = match;
            }
        }
    }

    const CColladaDatabase& database_;
    video::IVideoDriver& driver_;
    const SEffectList& effects_;
    CRootSceneNode* root_;
    CColladaFactory& factory_;
    CRendererAssembly assembly_;
    std::vector<STechniqueSelection, core::SProcessBufferAllocator<STechniqueSelection>> selections_;
    // Indexed by the technique's position within an effect, giving its handle in the assembly. The
    // vector is shared by all effects, and each writes its own handles over the earlier ones
    // before binding.
    std::vector<int32_t, core::SProcessBufferAllocator<int32_t>> handles_;
};

} // namespace

// Returns null at once, without a log entry, for an empty list or a missing driver; a null factory
// means the default one.
template <class Traits>
boost::intrusive_ptr<video::CMaterialRenderer>
createMaterialRendererForProfile(const CColladaDatabase& database, video::IVideoDriver* driver,
                                 const char* name, const SEffectList& effects, CRootSceneNode* root,
                                 CColladaFactory* factory) {
    if (effects.empty() || !driver) return nullptr;
    // Declared before the builder, whose vectors use the process buffer allocator, so that it is
    // destroyed after them.
    const core::CScopedProcessBufferFallback fallback;
    boost::intrusive_ptr<video::CMaterialRenderer> renderer;
    {
        // The inner block ends the builder, and with it the selections and their names, before the
        // result is checked.
        CProfileBuild<Traits> build(database, *driver, effects, root,
                                    factory ? *factory : CColladaFactory::getDefault());
        renderer = build.build(name);
    }
    if (!renderer) os::Printer::logf(ELL_ERROR, "failed to create material renderer %s", orEmpty(name));
    return renderer;
}

// The template's body is only in this source file, so other files can link just the profiles
// instantiated here. A new traits struct needs its own instantiation.
template boost::intrusive_ptr<video::CMaterialRenderer>
createMaterialRendererForProfile<SProfileGLESTraits>(const CColladaDatabase&, video::IVideoDriver*,
                                                     const char*, const SEffectList&, CRootSceneNode*,
                                                     CColladaFactory*);
template boost::intrusive_ptr<video::CMaterialRenderer>
createMaterialRendererForProfile<SProfileGLES2Traits>(const CColladaDatabase&, video::IVideoDriver*,
                                                      const char*, const SEffectList&, CRootSceneNode*,
                                                      CColladaFactory*);
template boost::intrusive_ptr<video::CMaterialRenderer>
createMaterialRendererForProfile<SProfileNullTraits>(const CColladaDatabase&, video::IVideoDriver*,
                                                     const char*, const SEffectList&, CRootSceneNode*,
                                                     CColladaFactory*);

boost::intrusive_ptr<video::CMaterialRenderer>
createMaterialRenderer(const CColladaDatabase& database, video::IVideoDriver* driver, const char* name,
                       const SEffectList& effects, CRootSceneNode* root, CColladaFactory* factory) {
    if (!driver) return nullptr;
    const uint32_t type = driver->getDriverType();
    // The fixed-function mask is tested first and would win if a type had bits in both masks. A
    // type outside both masks that is not zero, such as 32, gives null without a log entry.
    if (type & kFixedFunctionDrivers)
        return createMaterialRendererForProfile<SProfileGLESTraits>(database, driver, name, effects, root,
                                                                    factory);
    if (type & kProgrammableDrivers)
        return createMaterialRendererForProfile<SProfileGLES2Traits>(database, driver, name, effects, root,
                                                                     factory);
    if (type == 0)
        return createMaterialRendererForProfile<SProfileNullTraits>(database, driver, name, effects, root,
                                                                    factory);
    return nullptr;
}

} // namespace collada
} // namespace lumora
