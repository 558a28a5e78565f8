#include "lumora/video/material/MaterialRendererManager.h"

#include "lumora/core/EngineModules.h"
#include "lumora/core/Printer.h"
#include "lumora/core/UniqueName.h"
#include "lumora/device/DeviceStub.h"
#include "lumora/io/IFileSystem.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/material/ShaderManager.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace lumora {
namespace video {
namespace {

// A texture drawn unlit at the far plane: depth tested, never written.
boost::intrusive_ptr<CMaterialRenderer> makeUnlitTexturedOnFar(IVideoDriver& driver) {
    const char* const name = getDefaultEffectNames()[EDR_UNLIT_TEXTURED_ON_FAR];
    SRenderPassCreation pass;
    pass.RenderState.set(detail::renderpass::DepthWriteEnable, 0);
    pass.Shader = driver.getShaderManager()->getOrCreateShader(name);
    STechniqueCreation technique;
    technique.Name = core::SSharedString::intern("Default", true);
    technique.Passes = &pass;
    technique.PassCount = 1;
    const uint32_t colourAt = getValueTypeSize(ESPVT_SAMPLER2D);
    const SShaderParameterDef parameters[] = {
        {"texture0", ESPT_TEXTURE, ESPVT_SAMPLER2D, 1, 0},
        {"diffuseColor", ESPT_DIFFUSE_COLOR, ESPVT_COLOR, 1, colourAt},
    };
    SMaterialRendererCreation creation;
    creation.Techniques = &technique;
    creation.TechniqueCount = 1;
    creation.Parameters = parameters;
    creation.ParameterCount = 2;
    creation.ValueBlockSize = colourAt + getValueTypeSize(ESPVT_COLOR);
    return CMaterialRenderer::allocate(&driver, CMaterialRendererManager::kNoRenderer, name, creation);
}

constexpr char kPinkShader[] = "Pink Bad Shader";
constexpr char kPinkTechnique[] = "invalid";
constexpr uint32_t kLinePolygonMode = 1;

} // namespace

CMaterialRendererManager::~CMaterialRendererManager() {
    for (const boost::intrusive_ptr<CMaterialRenderer>& renderer : renderers_)
        if (renderer) renderer->clearDriver();
}

uint16_t CMaterialRendererManager::addRenderer(const boost::intrusive_ptr<CMaterialRenderer>& renderer) {
    std::lock_guard<twf::SpinLock> guard(lock_);
    const auto free = std::find(renderers_.begin(), renderers_.end(), nullptr);
    const auto id = static_cast<uint16_t>(free - renderers_.begin());
    if (free == renderers_.end()) {
        renderers_.push_back(renderer);
        properties_.emplace_back();
    } else {
        *free = renderer;
        properties_[id] = SProperties();
    }
    renderer->setID(id);
    return id;
}

CMaterialRenderer* CMaterialRendererManager::getRenderer(uint16_t id) const {
    std::lock_guard<twf::SpinLock> guard(lock_);
    return id < renderers_.size() ? renderers_[id].get() : nullptr;
}

bool CMaterialRendererManager::removeRenderer(uint16_t id, bool force) {
    boost::intrusive_ptr<CMaterialRenderer> removed;
    {
        std::lock_guard<twf::SpinLock> guard(lock_);
        if (id >= renderers_.size() || !renderers_[id]) return false;
        if (!force && renderers_[id]->getReferenceCount() > 1) return false;
        removed.swap(renderers_[id]);
        for (uint16_t& defaultId : defaultIds_)
            if (defaultId == id) defaultId = kNoRenderer;
        while (!renderers_.empty() && !renderers_.back()) {
            renderers_.pop_back();
            properties_.pop_back();
        }
    }
    removed->clearDriver();
    return true;
}

uint32_t CMaterialRendererManager::removeUnusedRenderers(bool force) {
    uint32_t count = 0;
    for (uint16_t id = 0; id < getRendererSlotCount(); ++id)
        if (removeRenderer(id, force)) ++count;
    return count;
}

uint16_t CMaterialRendererManager::getRendererSlotCount() const {
    std::lock_guard<twf::SpinLock> guard(lock_);
    return static_cast<uint16_t>(renderers_.size());
}

uint16_t CMaterialRendererManager::getRendererID(const char* name) const {
    if (!name) return kNoRenderer;
    std::lock_guard<twf::SpinLock> guard(lock_);
    for (const boost::intrusive_ptr<CMaterialRenderer>& renderer : renderers_)
        if (renderer && std::strcmp(renderer->getName(), name) == 0) return renderer->getID();
    return kNoRenderer;
}

std::vector<uint16_t> CMaterialRendererManager::getRendererIDsByName() const {
    std::vector<uint16_t> ids;
    std::lock_guard<twf::SpinLock> guard(lock_);
    for (const boost::intrusive_ptr<CMaterialRenderer>& renderer : renderers_)
        if (renderer) ids.push_back(renderer->getID());
    std::sort(ids.begin(), ids.end(), [this](uint16_t a, uint16_t b) {
        return std::strcmp(renderers_[a]->getName(), renderers_[b]->getName()) < 0;
    });
    return ids;
}

int32_t CMaterialRendererManager::getTechniqueMapOffset(uint16_t id) const {
    std::lock_guard<twf::SpinLock> guard(lock_);
    return id < properties_.size() && renderers_[id] ? properties_[id].techniqueMapOffset : -1;
}

uint32_t CMaterialRendererManager::assignTechniqueMapOffsets() {
    const std::vector<uint16_t> ids = getRendererIDsByName();
    std::lock_guard<twf::SpinLock> guard(lock_);
    uint32_t rowLength = 0;
    for (uint16_t id : ids) {
        properties_[id].techniqueMapOffset = static_cast<int32_t>(rowLength);
        rowLength += renderers_[id]->getTechniqueCount();
    }
    return rowLength;
}

uint8_t CMaterialRendererManager::remapTechnique(int32_t map, uint16_t renderer, uint8_t group,
                                                 uint8_t technique) const {
    if (map < 0) return technique;
    int32_t offset = -1;
    uint8_t count = 0;
    {
        std::lock_guard<twf::SpinLock> guard(lock_);
        if (renderer >= renderers_.size() || !renderers_[renderer]) return technique;
        offset = properties_[renderer].techniqueMapOffset;
        count = renderers_[renderer]->getTechniqueCount();
    }
    return techniqueMaps_.remap(map, group, offset, count, technique);
}

bool CMaterialRendererManager::constructEffectFromFile(IVideoDriver& driver, const char* file,
                                                       const char* effect, bool loadFlag, uint16_t& id) {
    CDeviceStub* device = driver.getDevice();
    io::IFileSystem* files = device ? device->getFileSystem() : nullptr;
    if (!files || !file || !files->existFile(file)) return false;
    // Model files carry no effects this engine can build yet: every effect is the pink one.
    os::Printer::logf(ELL_ERROR, "Effect \"%s\" not found in databease \"%s\", using pink wireframe.", effect,
                      file);
    id = createPinkRenderer(driver, effect);
    return true;
}

uint16_t CMaterialRendererManager::getDefaultRendererID(IVideoDriver& driver, uint32_t number,
                                                        bool loadFromDatabase) {
    if (number != EDR_UNLIT_TEXTURED_ON_FAR) return kNoRenderer;
    if (defaultIds_[number] == kNoRenderer) {
        const boost::intrusive_ptr<CMaterialRenderer> renderer = makeUnlitTexturedOnFar(driver);
        if (renderer) defaultIds_[number] = addRenderer(renderer);
    }
    return defaultIds_[number];
}

boost::intrusive_ptr<CMaterial> CMaterialRendererManager::createDefaultMaterial(IVideoDriver& driver,
                                                                                uint32_t number,
                                                                                bool loadFromDatabase) {
    CMaterialRenderer* renderer = getRenderer(getDefaultRendererID(driver, number, loadFromDatabase));
    return renderer ? CMaterial::allocate(renderer, nullptr, 0) : nullptr;
}

} // namespace video
} // namespace lumora

namespace lumora {
namespace video {
namespace {

constexpr char kDefaultRendererName[] = "MaterialRenderer";
constexpr char kDefaultTechniqueName[] = "Technique";
constexpr char kInvalidTechnique[] = "**invalid**";
constexpr int kMaxTechniquesLevel = 5;

} // namespace

bool SCreationState::hasTechnique(const std::string& name) const {
    const core::SSharedString interned = core::SSharedString::intern(name.c_str(), false);
    if (interned.isNull()) return false;
    for (const STechniqueRecord& technique : Techniques)
        if (technique.Name == interned) return true;
    return false;
}

uint16_t CMaterialRendererManager::beginMaterialRenderer(CreationContext& context, IVideoDriver& driver,
                                                         const char* name, bool exact) {
    if (context) {
        os::Printer::logf(ELL_WARNING, "trying to create renderer %s: context in use, will be invalidated",
                          context->Name.c_str());
        context.reset();
    }
    std::string unique;
    if (exact) {
        const uint16_t existing = getRendererID(name);
        if (existing != kNoRenderer) {
            os::Printer::logf(ELL_INFORMATION, "create renderer: name \"%s\" exists already", name);
            return existing;
        }
        unique = name ? name : "";
    } else {
        const std::string base = name ? name : kDefaultRendererName;
        if (base.size() <= kMaxUniqueNameLength)
            unique = core::detail::createUniqueName(
                base,
                [this](const std::string& candidate) {
                    return getRendererID(candidate.c_str()) != kNoRenderer;
                },
                kMaxUniqueNameLength);
        if (unique.empty()) {
            os::Printer::log(
                "CMaterialRendererManager::beginMaterialRenderer: could not generate a unique material "
                "name",
                ELL_ERROR);
            return kNoRenderer;
        }
    }
    context.reset(new SCreationState());
    context->Driver = &driver;
    context->Name = unique;
    return kNoRenderer;
}

bool CMaterialRendererManager::beginTechnique(CreationContext& context, const char* name, bool exact) {
    if (!context) return false;
    const char* renderer = context->Name.c_str();
    if (context->TechniqueOpen) {
        os::Printer::logf(ELL_ERROR, "creating renderer %s: %s", renderer,
                          "trying to create a technique while already creating one");
        return false;
    }
    if (context->Techniques.size() >= kMaxTechniques) {
        os::Printer::logf(kMaxTechniquesLevel,
                          "creating renderer %s: can not add technique %s, maximum number of techniques "
                          "reached (%d)",
                          renderer, name ? name : kDefaultTechniqueName, int(kMaxTechniques));
        return false;
    }
    if (name && !*name) {
        os::Printer::logf(ELL_ERROR, "creating renderer %s: empty technique name", renderer);
        return false;
    }
    std::string unique;
    if (exact && name) {
        if (context->hasTechnique(name)) {
            os::Printer::logf(ELL_ERROR, "creating renderer %s: technique name \"%s\" exists already",
                              renderer, name);
            return false;
        }
        unique = name;
    } else {
        const std::string base = name ? name : kDefaultTechniqueName;
        const SCreationState& state = *context;
        if (base.size() <= kMaxUniqueNameLength)
            unique = core::detail::createUniqueName(
                base, [&state](const std::string& candidate) { return state.hasTechnique(candidate); },
                kMaxUniqueNameLength);
        if (unique.empty()) {
            os::Printer::logf(
                ELL_ERROR, "creating renderer %s: could not generate a unique technique name based on \"%s\"",
                renderer, base.c_str());
            return false;
        }
    }
    context->CurrentTechnique = core::SSharedString::intern(unique.c_str(), true);
    context->TechniqueOpen = true;
    context->Passes.clear();
    return true;
}

bool CMaterialRendererManager::addRenderPass(CreationContext& context,
                                             const boost::intrusive_ptr<IShader>& shader,
                                             const detail::renderpass::SRenderState& state) {
    if (!context) return false;
    if (!context->TechniqueOpen) {
        os::Printer::logf(ELL_ERROR, "creating renderer %s: %s", context->Name.c_str(),
                          "adding a renderpass outside of technique definition");
        return false;
    }
    if (!shader) {
        os::Printer::logf(ELL_ERROR, "creating renderer %s: Could not find shader, using pink wireframe...",
                          context->Name.c_str());
        addPinkRenderPass(*context);
        return false;
    }
    SRenderPassCreation pass;
    pass.RenderState = state;
    pass.Shader = shader;
    // The automatic parameters are the driver's to fill.
    pass.UnboundCount =
        uint16_t(shader->getAutomaticParameterCount(0) + shader->getAutomaticParameterCount(1));
    context->Passes.push_back(pass);
    return true;
}

void CMaterialRendererManager::addPinkRenderPass(SCreationState& state) {
    SRenderPassCreation pass;
    pass.RenderState.set(detail::renderpass::PolygonMode, kLinePolygonMode);
    pass.RenderState.set(detail::renderpass::SecondPolygonMode, kLinePolygonMode);
    if (IShaderManager* shaders = state.Driver->getShaderManager())
        pass.Shader = shaders->getOrCreateShader(kPinkShader);
    state.Passes.push_back(pass);
}

const SCreationState::STechniqueRecord* CMaterialRendererManager::endTechnique(CreationContext& context) {
    if (!context) return nullptr;
    if (!context->TechniqueOpen) {
        os::Printer::logf(ELL_ERROR, "creating renderer %s: %s", context->Name.c_str(),
                          "ending a renderpass when none is begun");
        return nullptr;
    }
    context->TechniqueOpen = false;
    // A technique without passes is dropped.
    if (context->Passes.empty()) return nullptr;
    context->Techniques.push_back({context->CurrentTechnique, std::move(context->Passes)});
    context->Passes.clear();
    return &context->Techniques.back();
}

uint16_t CMaterialRendererManager::endMaterialRenderer(CreationContext& context) {
    if (!context) {
        os::Printer::log("CMaterialRendererManager::endMaterialRenderer: invalid context", ELL_INFORMATION);
        return kNoRenderer;
    }
    if (context->TechniqueOpen) {
        os::Printer::logf(ELL_ERROR, "finalizing renderer %s: pending technique", context->Name.c_str());
        return kNoRenderer;
    }
    const CreationContext state = std::move(context);
    if (state->Techniques.empty()) {
        os::Printer::logf(ELL_ERROR, "finalizing renderer %s: empty technique list", state->Name.c_str());
        addPinkRenderPass(*state);
        state->Techniques.push_back(
            {core::SSharedString::intern(kInvalidTechnique, true), std::move(state->Passes)});
    }
    std::vector<STechniqueCreation> techniques;
    for (const SCreationState::STechniqueRecord& record : state->Techniques) {
        STechniqueCreation technique;
        technique.Name = record.Name;
        technique.Passes = record.Passes.data();
        technique.PassCount = uint8_t(record.Passes.size());
        techniques.push_back(technique);
    }
    SMaterialRendererCreation creation;
    creation.Techniques = techniques.data();
    creation.TechniqueCount = uint8_t(techniques.size());
    const boost::intrusive_ptr<CMaterialRenderer> renderer =
        CMaterialRenderer::allocate(state->Driver, kNoRenderer, state->Name.c_str(), creation);
    return renderer ? addRenderer(renderer) : kNoRenderer;
}

uint16_t CMaterialRendererManager::createPinkRenderer(IVideoDriver& driver, const char* name) {
    CreationContext context;
    const uint16_t existing = beginMaterialRenderer(context, driver, name, true);
    if (!context) return existing;
    beginTechnique(context, kPinkTechnique, true);
    addPinkRenderPass(*context);
    endTechnique(context);
    return endMaterialRenderer(context);
}

} // namespace video
} // namespace lumora
