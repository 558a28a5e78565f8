// CModularSkinnedMesh, part: categories, module selection and the answers of the mesh.
#include "lumora/collada/ModularSkinnedMesh.h"

#include "lumora/collada/ForwardingColladaFactory.h"
#include "lumora/collada/ResFileManager.h"
#include "lumora/device/DeviceStub.h"

#include <algorithm>
#include <cstring>

namespace lumora {
namespace collada {

namespace {

// Modular-skin record: switchable count, categories, fixed count.
constexpr uint32_t kSwitchableCount = 0x00;
constexpr uint32_t kCategories = 0x04;
// Fixed categories follow the switchable ones in the same array, so this count extends the list
// rather than starting another.
constexpr uint32_t kFixedCount = 0x08;
// Category record: name, default module reference, modules (count, reference).
constexpr uint32_t kCategorySize = 16;
constexpr uint32_t kCategoryName = 0x00;
constexpr uint32_t kCategoryDefault = 0x04;
constexpr uint32_t kCategoryModules = 0x08;
// Module entry: its instance record in the second word, whose second word is the module's reference.
constexpr uint32_t kModuleSize = 8;
constexpr uint32_t kModuleInstance = 0x04;
constexpr uint32_t kInstanceReference = 0x04;

// Module meshes skin into client memory, as their results are only copied.
constexpr scene::SBufferSettings kModuleBufferSettings = {video::EBU_NONE, false, 6};
constexpr SBufferPolicy kModulePolicy = {video::EBU_NONE, 2, false};

// The database's factory, except for the buffer answers of module meshes.
class CModuleFactory : public CForwardingColladaFactory {
public:
    using CForwardingColladaFactory::CForwardingColladaFactory;

    // These answers ignore the database and the record, so every module mesh built through this
    // factory gets the same settings.
    scene::SBufferSettings getVertexBufferSettings(const CColladaDatabase&, const SResRecord&) override {
        return kModuleBufferSettings;
    }
    scene::SBufferSettings getIndexBufferSettings(const CColladaDatabase&, const SResRecord&) override {
        return kModuleBufferSettings;
    }
    SBufferPolicy getGeometryBufferPolicy(const CColladaDatabase&, const SResRecord&) override {
        return kModulePolicy;
    }
    SBufferPolicy getModularSkinBufferPolicy(const CColladaDatabase&, const SResRecord&) override {
        return kModulePolicy;
    }
    bool isMeshBufferShared(const CColladaDatabase&, const SResRecord&) override { return true; }
    int32_t getGeometryBufferFlag(const CColladaDatabase&, const SResRecord&) override { return 1; }
    int32_t getModularSkinBufferFlag(const CColladaDatabase&, const SResRecord&) override { return 1; }
};

// A null text matches nothing, not even another null.
bool sameText(const char* a, const char* b) {
    return a && b && std::strcmp(a, b) == 0;
}

// Null when there is no resource manager or it has no device.
video::IVideoDriver* managerDriver() {
    CResFileManager* manager = CResFileManager::getInstance();
    CDeviceStub* device = manager ? manager->getDevice() : nullptr;
    return device ? device->getVideoDriver() : nullptr;
}

} // namespace

// Modules are selected with update off, so the buffers are built once at the end and not once per
// category.
CModularSkinnedMesh::CModularSkinnedMesh(const CColladaDatabase& database, const SResRecord& record,
                                         CRootSceneNode* root, int32_t sizeMode, bool frameStreams,
                                         const SBufferPolicy& streamPolicy)
    : ISkinnedMesh(database), record_(record), root_(root), driver_(managerDriver()),
      sizePolicy_(sizeMode == 0 ? ESP_EXACT : ESP_GROW), streamPolicy_(streamPolicy) {
    const int32_t switchable = record.i32(kSwitchableCount);
    const int32_t fixed = record.i32(kFixedCount);
    // Five switchable and two fixed categories give 7. A negative fixed count is ignored, and
    // without switchable categories the total is 0 whatever the fixed count says.
    const int32_t total = switchable > 0 && fixed >= 0 ? switchable + fixed : std::max(switchable, 0);
    // A count past the records the image holds is cut to them.
    const SResList categories(record.ref(kCategories), total, kCategorySize);
    // Must come before the modules are selected: categoryRecord takes its list length from
    // categories_, and setModule rejects categories past its end.
    setCategoryCount(static_cast<uint32_t>(categories.size()), false);
    for (uint32_t i = 0; i < categories_.size(); ++i)
        setModule(i, searchModule(categoryRecord(i).text(kCategoryDefault), nullptr), false);
    updateBuffer(frameStreams);
}

// The modular buffers go first, as they draw from the module meshes that the categories hold.
CModularSkinnedMesh::~CModularSkinnedMesh() {
    buffers_.clear();
    categories_.clear();
}

// Does not check the index; callers keep it below categories_.size(), which the constructor has
// already cut to the records present.
SResRecord CModularSkinnedMesh::categoryRecord(uint32_t category) const {
    return SResList(record_.ref(kCategories), static_cast<int32_t>(categories_.size()),
                    kCategorySize)[static_cast<int32_t>(category)];
}

// Follows two steps: module 2 is the entry at byte 16 of the category's module array, and its word
// at byte 20 refers to the instance record.
SResRecord CModularSkinnedMesh::moduleInstance(uint32_t category, int32_t module) const {
    return SResList::of(categoryRecord(category), kCategoryModules, kModuleSize)[module].ref(kModuleInstance);
}

// Counts the switchable categories only. With five switchable and two fixed it returns 5, so
// categories 5 and 6 can be set by index but are not found by name or searched for modules. After
// setCategoryCount(3) it returns 3.
int32_t CModularSkinnedMesh::getCategoryCount() const {
    const int32_t switchable = record_.i32(kSwitchableCount);
    return std::min(std::max(switchable, 0), static_cast<int32_t>(categories_.size()));
}

int32_t CModularSkinnedMesh::searchModule(const char* reference, uint32_t* found) const {
    if (!reference) return -1;
    for (int32_t c = 0; c < getCategoryCount(); ++c) {
        const SResList modules =
            SResList::of(categoryRecord(static_cast<uint32_t>(c)), kCategoryModules, kModuleSize);
        for (int32_t m = 0; m < modules.size(); ++m)
            if (sameText(modules[m].ref(kModuleInstance).text(kInstanceReference), reference)) {
                if (found) *found = static_cast<uint32_t>(c);
                return m;
            }
    }
    return -1;
}

int32_t CModularSkinnedMesh::findModule(const char* moduleReference) const {
    return searchModule(moduleReference, nullptr);
}

const char* CModularSkinnedMesh::getCategoryName(uint32_t category) const {
    return static_cast<int32_t>(category) < getCategoryCount() ? categoryRecord(category).text(kCategoryName)
                                                               : nullptr;
}

// Does not check the category; getModuleReference and setModule do so before calling.
int32_t CModularSkinnedMesh::getCategoryModuleCount(uint32_t category) const {
    return SResList::of(categoryRecord(category), kCategoryModules, kModuleSize).size();
}

const char* CModularSkinnedMesh::getModuleReference(uint32_t category, uint32_t module) const {
    if (static_cast<int32_t>(category) >= getCategoryCount() ||
        static_cast<int32_t>(module) >= getCategoryModuleCount(category))
        return nullptr;
    return moduleInstance(category, static_cast<int32_t>(module)).text(kInstanceReference);
}

// Returns -1 both for an empty category and for one out of range.
int32_t CModularSkinnedMesh::getSelectedModule(uint32_t category) const {
    return category < categories_.size() ? categories_[category].moduleIndex : -1;
}

// The category keeps ownership, so the pointer may dangle once another module is selected or the
// category is removed.
IMesh* CModularSkinnedMesh::getModuleMesh(uint32_t category) const {
    return category < categories_.size() ? categories_[category].mesh.get() : nullptr;
}

void CModularSkinnedMesh::setCategoryCount(uint32_t count, bool update) {
    const bool shrank = count < categories_.size();
    // Added categories start empty and change nothing that is drawn, so only shrinking calls for a
    // rebuild: the buffers' sources may still name a removed category.
    categories_.resize(count);
    if (shrank && update) updateBuffer(rebuildsWithFrameStreams());
}

boost::intrusive_ptr<IMesh> CModularSkinnedMesh::instantiateModule(uint32_t category, int32_t module) const {
    const SResRecord instance = moduleInstance(category, module);
    CColladaFactory* own = getDatabase().getFactory();
    if (!instance || !own) return nullptr;
    // Wraps the database's own factory, so the module gets the client-memory settings while other
    // answers still come from that factory. The second database reads the same file, in which the
    // instance record lies.
    CModuleFactory factory(*own);
    const CColladaDatabase modules(boost::intrusive_ptr<CResFile>(getDatabase().getResFile()), &factory);
    return modules.constructControllerInstance(driver_, instance, root_);
}

void CModularSkinnedMesh::setModule(uint32_t category, int32_t moduleIndex, bool update) {
    if (category >= categories_.size()) return;
    SCategory& entry = categories_[category];
    // Also covers -1 on an empty category; neither the box nor the buffers are touched.
    if (entry.moduleIndex == moduleIndex) return;
    // A category with three modules takes -1 to 2; any other index leaves the current selection in
    // place.
    if (moduleIndex < -1 || moduleIndex >= getCategoryModuleCount(category)) return;
    // Clears the selection but keeps the reserveBuffers map, so reserves registered by material
    // remain for later modules. If the new module cannot be built, the category stays empty at -1,
    // and the same index can be tried again.
    entry.reset();
    if (moduleIndex != -1) {
        if (boost::intrusive_ptr<IMesh> mesh = instantiateModule(category, moduleIndex)) {
            entry.mesh = mesh;
            entry.moduleIndex = moduleIndex;
            // The reserve is chosen by the material of the module's first buffer only.
            const auto reserve = entry.reserveBuffers.find(mesh->getMaterial(0).get());
            if (reserve != entry.reserveBuffers.end()) entry.reserveBuffer = reserve->second;
        }
    }
    flags_ |= EF_BOX_DIRTY;
    // With update off, buffers_ still describes the earlier selection until updateBuffer runs.
    if (update) updateBuffer(rebuildsWithFrameStreams());
}

void CModularSkinnedMesh::setModule(const char* categoryName, const char* moduleReference, bool update) {
    // Only the first switchable category with this name is changed; an unknown name does nothing.
    for (int32_t c = 0; c < getCategoryCount(); ++c)
        if (sameText(getCategoryName(static_cast<uint32_t>(c)), categoryName)) {
            setModule(static_cast<uint32_t>(c), searchModule(moduleReference, nullptr), update);
            return;
        }
}

// Only records the buffer. The one in use changes at the next refreshReserveBuffers or when a
// module is selected. The key is a plain pointer, so the map does not keep the material alive.
void CModularSkinnedMesh::setReserveBuffer(uint32_t category, video::CMaterial* material,
                                           const boost::intrusive_ptr<scene::CMeshBuffer>& buffer) {
    if (category < categories_.size()) categories_[category].reserveBuffers[material] = buffer;
}

void CModularSkinnedMesh::refreshReserveBuffers() {
    flags_ |= EF_REBUILD;
    for (int32_t c = 0; c < getCategoryCount(); ++c) {
        SCategory& entry = categories_[static_cast<size_t>(c)];
        if (!entry.mesh) continue;
        const auto reserve = entry.reserveBuffers.find(entry.mesh->getMaterial(0).get());
        // A material without an entry drops the earlier reserve instead of keeping a stale one.
        entry.reserveBuffer = reserve != entry.reserveBuffers.end() ? reserve->second : nullptr;
    }
}

boost::intrusive_ptr<scene::CMeshBuffer> CModularSkinnedMesh::getMeshBuffer(uint32_t index) const {
    if (index >= buffers_.size()) return nullptr;
    const SModularBuffer& buffer = buffers_[index];
    // A merged buffer has a mesh buffer of its own. An unmerged one passes its first source
    // through: source (2, 0) returns buffer 0 of category 2's module, or null if that category is
    // now empty.
    if (buffer.merged || buffer.sources.empty()) return buffer.meshBuffer;
    const IMesh* mesh = getModuleMesh(buffer.sources.front().first);
    return mesh ? mesh->getMeshBuffer(buffer.sources.front().second) : nullptr;
}

boost::intrusive_ptr<video::CMaterial> CModularSkinnedMesh::getMaterial(uint32_t index) const {
    return index < buffers_.size() ? buffers_[index].material : nullptr;
}

boost::intrusive_ptr<video::CMaterialVertexAttributeMap>
CModularSkinnedMesh::getMaterialVertexAttributeMap(uint32_t index) const {
    return index < buffers_.size() ? buffers_[index].attributeMap : nullptr;
}

// Changes only what this modular buffer is drawn with; the module meshes keep their own materials.
void CModularSkinnedMesh::setMaterial(uint32_t index, const boost::intrusive_ptr<video::CMaterial>& material,
                                      const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& map) {
    if (index >= buffers_.size()) return;
    buffers_[index].material = material;
    buffers_[index].attributeMap = map;
}

// Recomputes the cached union on demand, which is why box_ and flags_ are mutable. The reference
// points to the cache, so its contents can change at a later query.
const core::aabbox3df& CModularSkinnedMesh::getBoundingBox() const {
    if (flags_ & EF_BOX_DIRTY) {
        bool first = true;
        for (const SCategory& category : categories_) {
            if (!category.mesh) continue;
            const core::aabbox3df& box = category.mesh->getBoundingBox();
            // The first module's box replaces the old union; extending it instead would keep the
            // extent of removed modules or earlier poses.
            if (first) {
                box_ = box;
                first = false;
            } else {
                box_.addInternalBox(box);
            }
        }
        flags_ &= ~uint32_t(EF_BOX_DIRTY);
    }
    return box_;
}

void CModularSkinnedMesh::animate(uint32_t timeMs) {
    for (const SCategory& category : categories_)
        if (category.mesh) category.mesh->animate(timeMs);
    // Animation may move the modules' boxes, so the union is only marked here and recomputed when
    // next asked for.
    flags_ |= EF_BOX_DIRTY;
}

void CModularSkinnedMesh::setAnimated(bool animated) {
    // While bit 0 of the prepare mask is clear, the call is ignored as a whole, so the modules and
    // the base class stay in step.
    if (!(getPrepareMask() & 1u)) return;
    for (const SCategory& category : categories_)
        if (ISkinnedMesh* mesh = skinned(category.mesh.get())) mesh->setAnimated(animated);
    ISkinnedMesh::setAnimated(animated);
}

// Unlike setAnimated, this does not depend on the prepare mask.
void CModularSkinnedMesh::setStaticSkinning(bool on) {
    for (const SCategory& category : categories_)
        if (ISkinnedMesh* mesh = skinned(category.mesh.get())) mesh->setStaticSkinning(on);
    ISkinnedMesh::setStaticSkinning(on);
}

// Passes the update on with each module's own buffer number: for sources (0, 1) and (3, 0),
// category 0's mesh updates buffer 1 and category 3's updates buffer 0.
void CModularSkinnedMesh::updateSkinTechnique(uint32_t index) {
    if (index >= buffers_.size()) return;
    for (const auto& source : buffers_[index].sources)
        if (ISkinnedMesh* mesh = skinned(getModuleMesh(source.first)))
            mesh->updateSkinTechnique(source.second);
}

// Gives null for a null mesh as well as for one that is not skinned, so callers can pass an empty
// category's mesh and test only the result.
ISkinnedMesh* CModularSkinnedMesh::skinned(IMesh* mesh) {
    return dynamic_cast<ISkinnedMesh*>(mesh);
}

} // namespace collada
} // namespace lumora
