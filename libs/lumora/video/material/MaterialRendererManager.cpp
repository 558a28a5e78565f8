#include "lumora/video/material/MaterialRendererManager.h"

#include "lumora/collada/ColladaDatabase.h"
#include "lumora/core/EngineModules.h"
#include "lumora/core/Printer.h"
#include "lumora/core/UniqueName.h"
#include "lumora/device/DeviceStub.h"
#include "lumora/io/IFileSystem.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/material/ParameterTypeRanges.h"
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
    // The sampler takes the start of the value block and the colour follows directly behind it, so
    // this size is also the colour's offset in the definitions below.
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

constexpr char kDefaultEffectsFile[] = "./DefaultEffects.bdae";
constexpr char kTechniqueRendererTechnique[] = "ZeTechnique";
constexpr size_t kUniqueSuffixLength = 10;

} // namespace

// Before C++17 a static constexpr array needs a definition outside the class once its address is
// used, as happens in makeDefaultRenderer, where both names become pointers.
constexpr char CMaterialRendererManager::kPinkTechniqueName[];
constexpr char CMaterialRendererManager::kPinkAlphaTechniqueName[];

CMaterialRendererManager::~CMaterialRendererManager() {
    for (const boost::intrusive_ptr<CMaterialRenderer>& renderer : renderers_)
        if (renderer) renderer->clearDriver();
}

// Takes the lowest free slot, or appends one. With slots 0 and 2 in use and slot 1 empty, the new
// renderer gets id 1, and the properties left there are reset. The renderer must not be null.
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
    // emplace does not replace an entry, so a name that is already indexed keeps leading to the
    // earlier renderer.
    if (const char* name = renderer->getName()) nameIndex_.emplace(name, id);
    renderer->setID(id);
    return id;
}

// The lock covers only the lookup. The result is a plain pointer without a reference of its own,
// so the caller depends on the renderer staying in the table or being held elsewhere.
CMaterialRenderer* CMaterialRendererManager::getRenderer(uint16_t id) const {
    std::lock_guard<twf::SpinLock> guard(lock_);
    return id < renderers_.size() ? renderers_[id].get() : nullptr;
}

// Unless forced, refuses while anyone besides the table and the renderer's own cached materials
// holds it. With only a shared material cached, a reference count of 2 lets the removal pass and 3
// stops it.
bool CMaterialRendererManager::removeRenderer(uint16_t id, bool force) {
    // Declared outside the locked block so that these references are dropped, and destructors
    // possibly run, only after the lock is released.
    boost::intrusive_ptr<CMaterial> cachedMaterials[2];
    boost::intrusive_ptr<CMaterialRenderer> removed;
    {
        std::lock_guard<twf::SpinLock> guard(lock_);
        if (id >= renderers_.size() || !renderers_[id]) return false;
        // The renderer's own cached materials hold it too.
        const int32_t cached =
            (properties_[id].sharedMaterial ? 1 : 0) + (properties_[id].materialCopy ? 1 : 0);
        if (!force && renderers_[id]->getReferenceCount() > 1 + cached) return false;
        cachedMaterials[0].swap(properties_[id].sharedMaterial);
        cachedMaterials[1].swap(properties_[id].materialCopy);
        removed.swap(renderers_[id]);
        if (const char* name = removed->getName()) {
            const auto indexed = nameIndex_.find(name);
            if (indexed != nameIndex_.end() && indexed->second == id) nameIndex_.erase(indexed);
        }
        // The id may be given to another renderer later, so a default must not keep it. The next
        // request then resolves the default again.
        for (uint16_t& defaultId : defaultIds_)
            if (defaultId == id) defaultId = kNoRenderer;
        // Only empty slots at the end are cut, since ids are positions and the remaining renderers
        // must not move. If slot 1 of three is already empty, removing slot 2 leaves a table of
        // one.
        while (!renderers_.empty() && !renderers_.back()) {
            renderers_.pop_back();
            properties_.pop_back();
        }
    }
    removed->clearDriver();
    return true;
}

// The slot count is read again in each round because a removal can shorten the table. Empty slots
// and refused removals are not counted.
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
    const auto found = nameIndex_.find(name);
    return found == nameIndex_.end() ? kNoRenderer : found->second;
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

// The properties of a removed renderer can stay in its slot until the slot is used again, so the
// renderer is tested as well as the range.
int32_t CMaterialRendererManager::getTechniqueMapOffset(uint16_t id) const {
    std::lock_guard<twf::SpinLock> guard(lock_);
    return id < properties_.size() && renderers_[id] ? properties_[id].techniqueMapOffset : -1;
}

// Lays the techniques of all renderers end to end in one row, in name order, so the offsets do not
// depend on the order of creation. Technique counts of 2, 1 and 3 give the offsets 0, 2 and 3 and
// a row length of 6. Adding or removing a renderer does not move the offsets of the others.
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

// A negative map, or an id without a renderer, returns the technique as it came. Offset and count
// are copied under the lock so that the map lookup itself runs without it.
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

namespace {

bool fileExists(IVideoDriver& driver, const char* file) {
    CDeviceStub* device = driver.getDevice();
    io::IFileSystem* files = device ? device->getFileSystem() : nullptr;
    return files && file && files->existFile(file);
}

// A scene database opened with the load flag: without it, only a file that is loaded already.
collada::CColladaDatabase openDatabase(IVideoDriver& driver, const char* file, bool load) {
    if (load && !fileExists(driver, file)) return collada::CColladaDatabase();
    return collada::CColladaDatabase(file, nullptr, load);
}

} // namespace

// The default effects file; none when it does not open. A failed load is logged once until the file
// loads again, however often the defaults still missing ask for it.
collada::CColladaDatabase CMaterialRendererManager::openDefaultEffects(IVideoDriver& driver, bool load) {
    collada::CColladaDatabase database = openDatabase(driver, kDefaultEffectsFile, load);
    // Only a failed load is logged and sets the flag. Without the load flag an empty database just
    // means that the file is not loaded yet.
    if (database) {
        defaultEffectsFailureLogged_ = false;
    } else if (load && !defaultEffectsFailureLogged_) {
        defaultEffectsFailureLogged_ = true;
        os::Printer::logf(ELL_ERROR, "Default effects file \"%s\" not loaded, using the built-in stand-ins.",
                          kDefaultEffectsFile);
    }
    return database;
}

// The result tells whether the database opened, not whether the effect was built, so id can be
// kNoRenderer when it is true. On false id is left untouched.
bool CMaterialRendererManager::constructEffectFromFile(IVideoDriver& driver, const char* file,
                                                       const char* effect, bool loadFlag, uint16_t& id) {
    const collada::CColladaDatabase database = openDatabase(driver, file, loadFlag);
    if (!database) return false;
    // A missing effect is logged by the database and gets the pink renderer.
    const boost::intrusive_ptr<CMaterialRenderer> renderer =
        database.constructEffect(&driver, effect, nullptr);
    id = renderer ? renderer->getID() : kNoRenderer;
    return true;
}

// number indexes the name table directly and must be below EDR_COUNT, which getDefaultRendererID
// checks beforehand.
uint16_t CMaterialRendererManager::makeDefaultRenderer(IVideoDriver& driver, uint32_t number) {
    if (number == EDR_UNLIT_TEXTURED_ON_FAR) {
        const boost::intrusive_ptr<CMaterialRenderer> renderer = makeUnlitTexturedOnFar(driver);
        return renderer ? addRenderer(renderer) : kNoRenderer;
    }
    const char* const name = getDefaultEffectNames()[number];
    os::Printer::logf(ELL_ERROR, "Effect \"%s\" not found in databease \"%s\", using pink wireframe.", name,
                      kDefaultEffectsFile);
    const bool alphaTexture = number == EDR_UNLIT_TEXTURED_BLEND_NO_DEPTH ||
                              number == EDR_UNLIT_TEXTURED_BLEND_TEXTURE_ALPHA_NO_CULLING_NO_DEPTH;
    if (!alphaTexture) return createPinkRenderer(driver, name);
    // The 2D driver draws alpha textures with technique 1 of these two.
    CreationContext context;
    const uint16_t existing = beginMaterialRenderer(context, driver, name, true);
    if (!context) return existing;
    // Both techniques get the same kind of pink pass. The order of the names matters, as it makes
    // the alpha technique index 1.
    for (const char* technique : {kPinkTechniqueName, kPinkAlphaTechniqueName}) {
        beginTechnique(context, technique, true);
        addPinkRenderPass(*context);
        endTechnique(context, false, 0);
    }
    return endMaterialRenderer(context);
}

uint16_t CMaterialRendererManager::getDefaultRendererID(IVideoDriver& driver, uint32_t number,
                                                        bool loadFromDatabase) {
    if (number >= EDR_COUNT) return kNoRenderer;
    if (defaultIds_[number] != kNoRenderer) return defaultIds_[number];
    const auto setDefault = [this](uint32_t index, uint16_t id) {
        defaultIds_[index] = id;
        std::lock_guard<twf::SpinLock> guard(lock_);
        if (id < properties_.size()) properties_[id].defaultIndex = static_cast<uint16_t>(index);
    };
    // Every default still missing comes from the file at once.
    const collada::CColladaDatabase database = openDefaultEffects(driver, loadFromDatabase);
    for (uint32_t missing = 0; database && missing < EDR_COUNT; ++missing) {
        if (defaultIds_[missing] != kNoRenderer) continue;
        // A stand-in holds the effect's name: it makes way for the file's effect unless still in use.
        const char* const name = getDefaultEffectNames()[missing];
        if (standIns_[missing] != kNoRenderer && getRendererID(name) == standIns_[missing])
            removeRenderer(standIns_[missing], false);
        standIns_[missing] = kNoRenderer;
        const boost::intrusive_ptr<CMaterialRenderer> renderer =
            database.constructEffect(&driver, name, nullptr);
        if (renderer) setDefault(missing, renderer->getID());
    }
    if (defaultIds_[number] != kNoRenderer) return defaultIds_[number];
    // Not kept as the default, so the next request tries the file again; made once while it lives.
    uint16_t& standIn = standIns_[number];
    if (standIn == kNoRenderer || getRendererID(getDefaultEffectNames()[number]) != standIn)
        standIn = makeDefaultRenderer(driver, number);
    return standIn;
}

boost::intrusive_ptr<CMaterial> CMaterialRendererManager::createDefaultMaterial(IVideoDriver& driver,
                                                                                uint32_t number,
                                                                                bool loadFromDatabase) {
    CMaterialRenderer* renderer = getRenderer(getDefaultRendererID(driver, number, loadFromDatabase));
    return renderer ? CMaterial::allocate(renderer, nullptr, 0) : nullptr;
}

// The one material per renderer is made on first request. A reset therefore changes it for
// everyone who holds it.
boost::intrusive_ptr<CMaterial> CMaterialRendererManager::getSharedMaterial(uint16_t id, bool reset) {
    std::lock_guard<twf::SpinLock> guard(lock_);
    if (id >= renderers_.size() || !renderers_[id]) return nullptr;
    boost::intrusive_ptr<CMaterial>& shared = properties_[id].sharedMaterial;
    if (!shared)
        shared = CMaterial::allocate(renderers_[id], nullptr, 0);
    else if (reset)
        shared->resetToDefaults();
    return shared;
}

// Each renderer has room for one copy. A second call overwrites the same object, so earlier
// callers who kept it see the new values.
boost::intrusive_ptr<CMaterial> CMaterialRendererManager::storeMaterialCopy(const CMaterial& material) {
    const CMaterialRenderer* renderer = material.getRenderer();
    if (!renderer) return nullptr;
    std::lock_guard<twf::SpinLock> guard(lock_);
    const uint16_t id = renderer->getID();
    // The id alone may by now belong to a different renderer in this table, so the pointers are
    // compared too.
    if (id >= renderers_.size() || renderers_[id].get() != renderer) return nullptr;
    boost::intrusive_ptr<CMaterial>& copy = properties_[id].materialCopy;
    if (!copy)
        copy = CMaterial::allocate(material);
    else
        copy->setFrom(material);
    return copy;
}

void CMaterialRendererManager::releaseUnusedMaterialCopies() {
    std::lock_guard<twf::SpinLock> guard(lock_);
    for (SProperties& properties : properties_)
        if (properties.materialCopy && properties.materialCopy->getReferenceCount() == 1)
            properties.materialCopy.reset();
}

void CMaterialRendererManager::releaseUnusedSharedMaterials() {
    std::lock_guard<twf::SpinLock> guard(lock_);
    for (size_t id = 0; id < renderers_.size(); ++id) {
        boost::intrusive_ptr<CMaterial>& shared = properties_[id].sharedMaterial;
        // The table and the shared material each hold the renderer once, and a stored copy makes
        // it three. A higher count means that the renderer is used elsewhere, and its shared
        // material is then kept even if nobody else holds it.
        const int32_t holders = 2 + (properties_[id].materialCopy ? 1 : 0);
        // shared has to be tested first. removeRenderer takes the cached materials out together
        // with the renderer, so for an empty slot the test fails before the null renderer is
        // reached.
        if (shared && renderers_[id]->getReferenceCount() <= holders && shared->getReferenceCount() == 1)
            shared.reset();
    }
}

// Draws new random suffixes until the name is free. The prefix "Sky" gives a name that starts with
// "Sky_". The name is not reserved, so it stays free only until another renderer takes it.
std::string CMaterialRendererManager::createUniqueName(const char* prefix) const {
    const std::string base = std::string(prefix ? prefix : "") + "_";
    std::string name;
    do
        name = base + core::randomString(kUniqueSuffixLength);
    while (getRendererID(name.c_str()) != kNoRenderer);
    return name;
}

// Builds a renderer from the first pass of one technique, with only the parameters that this pass
// uses; further passes are ignored. A name already taken gives kNoRenderer and not the existing
// id, unlike createPinkRenderer.
uint16_t CMaterialRendererManager::createTechniqueRenderer(const CMaterialRenderer& source, uint8_t technique,
                                                           const char* name) {
    const STechnique* from = source.getTechnique(technique);
    if (!from || from->PassCount == 0 || !source.getDriver()) return kNoRenderer;
    const SRenderPass& pass = from->Passes[0];
    CreationContext context;
    if (beginMaterialRenderer(context, *source.getDriver(), name, true) != kNoRenderer || !context)
        return kNoRenderer;
    beginTechnique(context, kTechniqueRendererTechnique, true);
    // A null shader leads to the pink pass instead, and the shader test in the binding loop then
    // skips all copying.
    addRenderPass(context, pass.Shader, pass.RenderState);
    // The parameters the pass binds, in id order, under their own definitions.
    std::vector<SCreationState::SParameterDef*> added(source.getParameterCount(), nullptr);
    std::vector<bool> marked(source.getParameterCount(), false);
    const uint32_t idCount =
        pass.Shader ? pass.Shader->getBindableParameterCount(0) + pass.Shader->getBindableParameterCount(1)
                    : 0;
    // Global ids carry the marker bit and are left out. An unbound slot stored as kNoIndex has all
    // bits set and fails the same test.
    for (uint32_t i = 0; pass.BindingIDs && i < idCount; ++i)
        if ((pass.BindingIDs[i] & CMaterialRenderer::kGlobalBindingBit) == 0 &&
            pass.BindingIDs[i] < source.getParameterCount())
            marked[pass.BindingIDs[i]] = true;
    for (uint16_t id = 0; id < source.getParameterCount(); ++id) {
        if (!marked[id]) continue;
        const SShaderParameterDef* def = source.getParameterDef(id);
        added[id] = addParameter(context, def->Name.c_str(), def->Type, def->ValueType, def->ArraySize);
    }
    // Automatic binding is off because the bindings are copied from the source. The copying needs
    // the closed record, so the technique ends first.
    const SCreationState::STechniqueRecord* record = endTechnique(context, false, 0);
    // Material and texture bindings come first in the list and global ones follow, so the position
    // b alone tells which kind a binding is.
    const uint32_t materialBindings = uint32_t(pass.MaterialBindingCount) + pass.TextureBindingCount;
    const uint32_t bindings = materialBindings + pass.getGlobalBindingCount();
    for (uint32_t b = 0; record && pass.Shader && b < bindings; ++b) {
        const SShaderParameterBinding binding = pass.Bindings[b];
        // The shader index packs stage and position together: with the stage bit set and 3 in the
        // remaining bits, the binding belongs to parameter 3 of stage 1.
        const uint32_t stage =
            (binding.getShaderIndex() & SShaderParameterBinding::kFragmentStageBit) ? 1 : 0;
        const uint16_t index = binding.getShaderIndex() & ~SShaderParameterBinding::kFragmentStageBit;
        const uint8_t type = pass.Shader->getParameters(stage)[index].Type;
        // Not copied, as appendBindingIDs works these ids out again from the texture with the same
        // SubID.
        if (isTextureDerivedParameterType(type)) continue;
        if (b >= materialBindings)
            bindGlobalParameterWithType(context, binding.getParameterID(), type, record, 0, index, stage);
        else if (binding.getParameterID() < added.size() && added[binding.getParameterID()])
            bindParameter(context, added[binding.getParameterID()], type, record, 0, index, stage);
    }
    return endMaterialRenderer(context);
}

} // namespace video
} // namespace lumora
