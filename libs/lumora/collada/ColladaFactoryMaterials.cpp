// CColladaFactory, part: effects, materials, material renderers and attribute maps.
#include "lumora/collada/ColladaFactory.h"

#include "lumora/collada/EffectRecords.h"
#include "lumora/collada/MaterialValues.h"
#include "lumora/collada/ProfileRenderers.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/core/ProcessBufferHeap.h"
#include "lumora/scene/MeshBuffer.h"
#include "lumora/video/IVideoDriver.h"
#include "twf/thread/SpinLock.h"

#include <cstring>
#include <mutex>

namespace lumora {
namespace collada {

using namespace dbrecord;

namespace {

constexpr char kLowEndTechnique[] = "LowEnd";
constexpr char kPinkRenderer[] = "Material PinkWireFrame";
constexpr char kNullName[] = "NULL";
constexpr uint32_t kWord = 4;

// The vertex-binding table for each driver family, in the order they are tried: their places in the
// binding record follow the stored order 0x460, 0x7, 0x18, 0x300, 0x80.
struct SFamilyTable {
    uint32_t driverBits;
    uint32_t table;
};
constexpr SFamilyTable kFamilyTables[] = {{0x7, 1}, {0x18, 2}, {0x460, 0}, {0x300, 3}, {0x80, 4}};

// The attribute maps cached in binding records are shared by every mesh of a database.
twf::SpinLock& attributeMapLock() {
    // A local static is constructed on the first call, and the language makes that happen once
    // even when several threads arrive together.
    static twf::SpinLock lock;
    return lock;
}

// The text after a leading '#'.
const char* withoutHash(const char* reference) {
    // The result points into the given text and lives only as long as it does. Null stays null,
    // and text without a '#' comes back unchanged.
    return reference && *reference == '#' ? reference + 1 : reference;
}

// Has the signature of STechniqueSelection::release, so whoever holds a selection can give the
// array back to the heap that getTechniqueSelection took it from.
void releaseNames(void* names) {
    core::releaseProcessBuffer(names);
}

// The renderer "NULL" of one pass with the empty shader "NULL", for drivers without a profile.
boost::intrusive_ptr<video::CMaterialRenderer> nullRenderer(video::IVideoDriver& driver) {
    video::CMaterialRendererManager& manager = driver.getMaterialRendererManager();
    video::CreationContext context;
    uint16_t id = manager.beginMaterialRenderer(context, driver, kNullName, true);
    // When the context tests false, nothing is built and the id from beginMaterialRenderer is
    // looked up as it stands. Otherwise the pass is added between beginTechnique and endTechnique,
    // and the id from endMaterialRenderer replaces the first one.
    if (context) {
        manager.beginTechnique(context, kNullName, true);
        video::IShaderManager* shaders = driver.getShaderManager();
        manager.addRenderPass(context, shaders ? shaders->getOrCreateShader(kNullName) : nullptr,
                              video::detail::renderpass::SRenderState());
        manager.endTechnique(context);
        id = manager.endMaterialRenderer(context);
    }
    return manager.getRenderer(id);
}

} // namespace

void CColladaFactory::prepareEffectList(const CColladaDatabase&, const SResRecord&, SEffectList&) {}

std::string CColladaFactory::getMaterialRendererName(const CColladaDatabase&, const char* effectId,
                                                     const char*) {
    // A std::string must not be constructed from a null pointer, hence the empty text.
    return effectId ? effectId : "";
}

void CColladaFactory::adjustSamplerState(const CColladaDatabase&, video::ITexture*, SSamplerState&) {}

uint32_t CColladaFactory::getTechniqueIndex(const CColladaDatabase&, const SResRecord&,
                                            const SResList& techniqueNames) {
    // The comparison is exact and case-sensitive, and entries without a name are passed over. A
    // result of 0 can mean a match in first place, no match or an empty list.
    for (int32_t i = 0; i < techniqueNames.size(); ++i) {
        const char* name = techniqueNames[i].text(0);
        if (name && std::strcmp(name, kLowEndTechnique) == 0) return static_cast<uint32_t>(i);
    }
    return 0;
}

// The map has a row for each quality name and a column for each renderer technique. Its first row
// holds the column names as words; the other rows hold one byte per column. Every early return
// comes before the first write to the selection, so its count stays as the caller set it.
void CColladaFactory::getTechniqueSelection(const CColladaDatabase& database, const SResRecord& effect,
                                            const SResRecord& profile, STechniqueSelection& selection) {
    if (!profile.ref(kProfileMapPresence)) return;
    const uint32_t count = profile.u32(kProfileMapRowLength);
    // The check below divides the room instead of multiplying the count, because the product could
    // wrap: a count of 0x40000001 times 4 is 4 in 32 bits and would pass. It also bounds the
    // allocation that follows.
    const SResRecord firstRow = profile.ref(kProfileMapFirstRow);
    // A row length the first row cannot hold is no map.
    if (count == 0 || count > firstRow.room() / kWord) return;
    const uint32_t technique =
        getTechniqueIndex(database, effect, SResList::of(profile, kProfileMapNames, kWord));
    // Only the array of pointers is allocated; the texts are not copied. The selection's holder
    // has to hand the array back through release.
    auto* names = static_cast<const char**>(core::allocProcessBuffer(count * sizeof(const char*)));
    if (!names) return;
    for (uint32_t i = 0; i < count; ++i)
        names[i] = firstRow.text(i * kWord);
    const SResRecord rows = profile.ref(kProfileMapRows);
    selection.names = names;
    selection.release = releaseNames;
    // The row start is computed in 64 bits so that it cannot wrap. With 3 columns and quality
    // index 2 the row starts at byte 6, and the data must hold at least 9 bytes. A row that would
    // run past the end becomes a null record, while names and count are still filled in.
    const uint64_t rowStart = static_cast<uint64_t>(technique) * count;
    selection.row = rowStart + count <= rows.room() ? rows.at(static_cast<uint32_t>(rowStart)) : SResRecord();
    selection.count = count;
}

boost::intrusive_ptr<video::CMaterialRenderer>
CColladaFactory::createMaterialRenderer(const CColladaDatabase& database, video::IVideoDriver* driver,
                                        const SResRecord& effect, const char* effectId,
                                        const char* externalFile, CRootSceneNode* root) {
    if (!driver) return nullptr;
    // Tested before the effect, so a driver of type 0 gets the "NULL" renderer even when there is
    // no effect.
    if (driver->getDriverType() == 0) return nullRenderer(*driver);
    video::CMaterialRendererManager& manager = driver->getMaterialRendererManager();
    if (!effect) return manager.getRenderer(manager.createPinkRenderer(*driver, kPinkRenderer));
    // The name is the sharing key: effects that get the same name share whichever renderer was
    // built first. An override that makes the renderer depend on more than the effect id must put
    // that into the name too.
    const std::string name = getMaterialRendererName(database, effectId, externalFile);
    if (video::CMaterialRenderer* existing = manager.getRenderer(manager.getRendererID(name.c_str())))
        return existing;
    // Declared before the list so that it outlives it: locals are destroyed in reverse order, and
    // the list allocates from the process buffer heap.
    const core::CScopedProcessBufferFallback fallback;
    SEffectList list;
    list.push_back({database, effect});
    prepareEffectList(database, effect, list);
    // The namespace is spelled out to reach the free function; the bare name would find this
    // member function instead.
    return collada::createMaterialRenderer(database, driver, name.c_str(), list, root, this);
}

boost::intrusive_ptr<video::CMaterial> CColladaFactory::createMaterial(const CColladaDatabase& database,
                                                                       video::IVideoDriver* driver,
                                                                       const SResRecord& material,
                                                                       CRootSceneNode* root) {
    if (!material) return nullptr;
    // With a root, a material of the same id is reused and the record is not read further. Without
    // one, every call makes a new instance.
    if (root)
        if (boost::intrusive_ptr<video::CMaterial> cached = root->getMaterialByName(material.text(kId)))
            return cached;
    // The effect id is the reference's text after '#'; a material of this file may name none.
    const SResRecord effect = database.getMaterialEffect(material);
    const char* reference = material.text(kMaterialEffectUrl);
    // A reference "#wood" gives the id "wood". Without a reference, the id of the resolved effect
    // record is used.
    const char* effectId = reference ? withoutHash(reference) : effect.text(kId);
    const boost::intrusive_ptr<video::CMaterialRenderer> renderer =
        createMaterialRenderer(database, driver, effect, effectId, material.text(kMaterialEffectFile), root);
    return renderer ? createMaterialInstance(database, driver, renderer, material, root) : nullptr;
}

boost::intrusive_ptr<video::CMaterial>
CColladaFactory::createMaterialInstance(const CColladaDatabase& database, video::IVideoDriver* driver,
                                        const boost::intrusive_ptr<video::CMaterialRenderer>& renderer,
                                        const SResRecord& material, CRootSceneNode* root) {
    if (!renderer) return nullptr;
    const boost::intrusive_ptr<video::CMaterial> instance =
        video::CMaterial::allocate(renderer, material.text(kId), 0);
    if (!instance) return nullptr;
    const SParameterValueContext context{&database, driver, root, renderer->getName()};
    const SResList parameters = SResList::of(material, kMaterialParameters, kParameterSize);
    // An entry whose name the renderer knows sets that parameter. An unknown name still counts
    // when its type is ECPT_TECHNIQUE, as it then selects the technique by name; other unknown
    // entries are ignored.
    for (int32_t i = 0; i < parameters.size(); ++i) {
        const SResRecord entry = parameters[i];
        const uint16_t id = renderer->getParameterID(entry.text(kParameterName), 0);
        if (id != video::CMaterialRenderer::kNoParameter) {
            setParameterValue(context, instance, id, entry);
        } else if (entry.u32(kParameterValueType) == ECPT_TECHNIQUE) {
            // The technique's name is in the second word of the value data.
            const char* name = parameterValueData(entry).text(kWord);
            const uint8_t technique =
                name ? renderer->getTechniqueID(name) : video::CMaterialRenderer::kNoTechnique;
            if (technique != video::CMaterialRenderer::kNoTechnique) instance->setTechnique(technique);
        }
    }
    instance->setOwner(root);
    return instance;
}

boost::intrusive_ptr<video::CMaterialVertexAttributeMap>
CColladaFactory::createVertexAttributeMap(const CColladaDatabase& database, const SResRecord& binding,
                                          IMesh* mesh, const boost::intrusive_ptr<video::CMaterial>& material,
                                          uint32_t bufferIndex, bool force) {
    // Held for the whole function, so that two threads cannot both find the cache empty and each
    // add a map for the same binding.
    std::lock_guard<twf::SpinLock> guard(attributeMapLock());
    CResFile* file = database.getResFile();
    if (!file || !material || !material->getRenderer()) return nullptr;
    video::CMaterialVertexAttributeMap* cached = file->getAttributeMap(binding);
    // The cached map is returned without comparing it with the given material or buffer; a caller
    // that needs a map for a different pair has to force one.
    if (cached && !force) return cached;
    video::IVideoDriver* driver = material->getRenderer()->getDriver();
    const uint32_t driverBits = driver ? driver->getDriverType() : 0;
    // The first family sharing a bit with the driver type is taken: 0x10 misses 0x7 and matches
    // 0x18. A type that matches no entry, such as the 0 used for a missing driver, gives no map.
    const SFamilyTable* family = nullptr;
    for (const SFamilyTable& candidate : kFamilyTables)
        if (driverBits & candidate.driverBits) {
            family = &candidate;
            break;
        }
    if (!family) return nullptr;
    const boost::intrusive_ptr<scene::CMeshBuffer> buffer = mesh ? mesh->getMeshBuffer(bufferIndex) : nullptr;
    const boost::intrusive_ptr<video::CMaterialVertexAttributeMap> map =
        video::CMaterialVertexAttributeMap::create(material->getRenderer(),
                                                   buffer ? buffer->getVertexStreams() : nullptr);
    // Only the first map of a binding is cached. A forced one made later goes to the caller alone
    // and leaves the cached map in place.
    if (!cached) database.addAttributeMapHolder(binding, map);
    return map;
}

void CColladaFactory::getShaderDefines(const CColladaDatabase&, const SResRecord&, const SResRecord&,
                                       const SResRecord& pass, std::string& vertexDefines,
                                       std::string& fragmentDefines) {
    // Both strings are overwritten, so text the caller had in them is lost; a pass without defines
    // leaves them empty.
    const char* vertex = pass.text(kProgramPassVertexDefines);
    const char* fragment = pass.text(kProgramPassFragmentDefines);
    vertexDefines = vertex ? vertex : "";
    fragmentDefines = fragment ? fragment : "";
}

} // namespace collada
} // namespace lumora
