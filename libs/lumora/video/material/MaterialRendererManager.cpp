#include "lumora/video/material/MaterialRendererManager.h"

#include "lumora/core/EngineModules.h"
#include "lumora/core/Printer.h"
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

uint16_t CMaterialRendererManager::createPinkRenderer(IVideoDriver& driver, const char* name) {
    const uint16_t existing = getRendererID(name);
    if (existing != kNoRenderer) return existing;
    SRenderPassCreation pass;
    pass.RenderState.set(detail::renderpass::PolygonMode, kLinePolygonMode);
    pass.RenderState.set(detail::renderpass::SecondPolygonMode, kLinePolygonMode);
    pass.Shader = driver.getShaderManager()->getOrCreateShader(kPinkShader);
    STechniqueCreation technique;
    technique.Name = core::SSharedString::intern(kPinkTechnique, true);
    technique.Passes = &pass;
    technique.PassCount = 1;
    SMaterialRendererCreation creation;
    creation.Techniques = &technique;
    creation.TechniqueCount = 1;
    const boost::intrusive_ptr<CMaterialRenderer> renderer =
        CMaterialRenderer::allocate(&driver, kNoRenderer, name, creation);
    return renderer ? addRenderer(renderer) : kNoRenderer;
}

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
