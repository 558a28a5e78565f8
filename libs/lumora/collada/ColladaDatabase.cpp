/*
 * Gives access to the records of one loaded scene file through handles that share it by reference
 * count. The constructors get the file from the resource file manager, and release decides from
 * the count whether the file also leaves the manager's map. The lookups start at getRoot, which is
 * empty without a file, and then index a list or scan it for an id. Records point into the file,
 * so a handle has to outlive their use.
 */
#include "lumora/collada/ColladaDatabase.h"

#include "lumora/collada/AnimationStreamingManager.h"
#include "lumora/collada/ColladaFactory.h"
#include "lumora/collada/ResFileManager.h"

#include <cstring>

namespace lumora {
namespace collada {

using namespace dbrecord;

namespace {

// Handles made with a file name or a file always get a factory this way; only a
// default-constructed one has none.
CColladaFactory* orDefault(CColladaFactory* factory) {
    return factory ? factory : &CColladaFactory::getDefault();
}

// Null equals nothing, not even null, so an entry without an id is never found.
bool sameText(const char* a, const char* b) {
    return a && b && std::strcmp(a, b) == 0;
}

} // namespace

// Without a manager the handle stays empty, just as when the file is not found.
CColladaDatabase::CColladaDatabase(const char* fileName, CColladaFactory* factory, bool load)
    : factory_(orDefault(factory)) {
    if (CResFileManager* manager = CResFileManager::getInstance()) resFile_ = manager->get(fileName, load);
}

CColladaDatabase::CColladaDatabase(const CColladaDatabase& other, const char* fileName,
                                   CColladaFactory* factory)
    : factory_(orDefault(factory)) {
    if (CResFileManager* manager = CResFileManager::getInstance())
        resFile_ = manager->loadRelative(other, fileName);
}

CColladaDatabase::CColladaDatabase(const boost::intrusive_ptr<CResFile>& file, CColladaFactory* factory)
    : resFile_(file), factory_(orDefault(factory)) {}

CColladaDatabase::CColladaDatabase(const CColladaDatabase& other)
    : resFile_(other.resFile_), factory_(other.factory_) {}

CColladaDatabase& CColladaDatabase::operator=(const CColladaDatabase& other) {
    // Self-assignment must not reach release, which would drop the file before it could be copied
    // and might unload it.
    if (this != &other) {
        release();
        resFile_ = other.resFile_;
        factory_ = other.factory_;
    }
    return *this;
}

CColladaDatabase::~CColladaDatabase() {
    release();
}

// The last handle besides the manager's map takes the file out of the map.
void CColladaDatabase::release() {
    if (!resFile_) return;
    // The count includes this handle and the manager's map: 3 or more means that other owners
    // remain, 2 that this is the last handle, and 1 that the map doesn't hold the file. It has to
    // be read before the reference is dropped.
    const int32_t references = resFile_->getReferenceCount();
    // The streamed segments cached for the file go before the file can.
    CAnimationStreamingManager* streaming = CAnimationStreamingManager::getInstance();
    if (references <= 2 && streaming) streaming->unregisterDatabase(resFile_.get());
    if (references != 2) {
        resFile_ = nullptr;
        return;
    }
    // The name is copied first because the file may be gone once the handle lets go, and unload
    // needs it after that.
    const std::string name = resFile_->getName();
    resFile_ = nullptr;
    if (CResFileManager* manager = CResFileManager::getInstance()) manager->unload(name.c_str(), false);
}

const char* CColladaDatabase::getFileName() const {
    return resFile_ ? resFile_->getName().c_str() : "";
}

SDatabaseRoot CColladaDatabase::getRoot() const {
    return resFile_ ? SDatabaseRoot(resFile_->getRoot()) : SDatabaseRoot();
}

const char* CColladaDatabase::getVersionString() const {
    return getRoot().text(kRootVersion);
}

int32_t CColladaDatabase::getUpAxis() const {
    return getRoot().i32(kRootUpAxis);
}

// A linear scan on each call. The offset is a parameter because controller records keep their id
// at another place than the other lists.
SResRecord CColladaDatabase::findById(const SResList& list, const char* id, uint32_t idOffset) const {
    for (int32_t i = 0; i < list.size(); ++i)
        if (sameText(list[i].text(idOffset), id)) return list[i];
    return SResRecord();
}

SResRecord CColladaDatabase::getAnimation(int32_t index) const {
    return getRoot().getAnimations()[index];
}

SResRecord CColladaDatabase::getAnimationById(const char* id) const {
    return findById(getRoot().getAnimations(), id);
}

SResRecord CColladaDatabase::getAnimationClip(int32_t index) const {
    return getRoot().getClips()[index];
}

SResList CColladaDatabase::getAnimationClipList() const {
    return getRoot().getClips();
}

// A segment covers its start but not its end: with segments 0 to 10 and 10 to 20, position 10
// belongs to the second.
SResRecord CColladaDatabase::findStreamedSegment(int32_t position) const {
    const SResList segments = SResList::of(getRoot().ref(kRootSegmentTable), 0, kSegmentSize);
    for (int32_t i = 0; i < segments.size(); ++i)
        if (segments[i].i32(kSegmentStart) <= position && position < segments[i].i32(kSegmentEnd))
            return segments[i];
    // A position in no segment gets the last one, whether it lies past the end, before the start
    // or in a gap.
    return segments[segments.size() - 1];
}

SResRecord CColladaDatabase::getIKRecord(int32_t index) const {
    // The records have no count: the block they lie in bounds them.
    const SResRecord first = getRoot().ref(kRootIKRecords);
    // The product is formed in 64 bits and compared with the 32-bit limit before it is narrowed;
    // otherwise a large index could wrap round to a valid-looking offset. A negative index turns
    // into a huge value here and is caught by its own test.
    const uint64_t offset = static_cast<uint64_t>(index) * kIKRecordSize;
    if (index < 0 || offset > UINT32_MAX || !first.holds(static_cast<uint32_t>(offset), kIKRecordSize))
        return SResRecord();
    return first.at(static_cast<uint32_t>(offset));
}

SResRecord CColladaDatabase::getIKJoint(const SResRecord& record, int32_t chain, int32_t joint) const {
    const SResRecord chainRecord = SResList::of(record, kIKChains, kIKChainSize)[chain];
    return SResList::of(chainRecord, kIKChainJoints, kIKJointSize)[joint];
}

SResRecord CColladaDatabase::getGeometry(int32_t index) const {
    return getRoot().getGeometries()[index];
}

SResRecord CColladaDatabase::getController(int32_t index) const {
    return getRoot().getControllers()[index];
}

SResRecord CColladaDatabase::getEmitter(int32_t index) const {
    return getRoot().getEmitters()[index];
}

SResRecord CColladaDatabase::getEffect(const char* id) const {
    return findById(getRoot().getEffects(), id);
}

SResRecord CColladaDatabase::findNode(const char* id, const SResRecord& node) const {
    // Depth first without recursion; a damaged tree that loops ends after as many visits as its image
    // could hold nodes.
    std::vector<SResRecord> pending{node};
    // Without a file the budget is zero, so nothing is visited and the answer is null.
    size_t visitsLeft = resFile_ ? resFile_->getTotalSize() / kNodeSize + 1 : 0;
    while (!pending.empty() && visitsLeft-- > 0) {
        const SResRecord current = pending.back();
        pending.pop_back();
        if (!current) continue;
        if (sameText(current.text(kId), id)) return current;
        const SResList children = SResList::of(current, kNodeChildren, kNodeSize);
        // Children are pushed last to first so that the first is popped first: for A and B the
        // stack gets B, then A, and A's whole subtree is searched before B.
        for (int32_t i = children.size(); i-- > 0;)
            pending.push_back(children[i]);
    }
    return SResRecord();
}

SResRecord CColladaDatabase::findNodeInScene(const char* id) const {
    // Only the first visual scene is searched; nodes of any further scene are not found.
    const SResList nodes = SResList::of(getRoot().getVisualScenes()[0], kVisualSceneNodes, kNodeSize);
    for (int32_t i = 0; i < nodes.size(); ++i)
        if (SResRecord found = findNode(id, nodes[i])) return found;
    return SResRecord();
}

// The kind is both input and output: 0x30 searches materials, then geometries, and comes back as
// 0x20 when a geometry matched. When nothing matches it keeps its value, so test the returned
// record and not the kind.
SResRecord CColladaDatabase::findEntry(const char* id, uint32_t& kind) const {
    const SDatabaseRoot root = getRoot();
    struct SSearch {
        uint32_t bit;
        SResList list;
        uint32_t idOffset;
    };
    const SSearch searches[] = {
        {0x01, root.getAnimations(), kId},
        {0x02, root.getClips(), kId},
        {0x04, root.getImages(), kId},
        {0x08, root.getEffects(), kId},
        {0x10, root.getMaterials(), kId},
        {0x20, root.getGeometries(), kId},
        {0x40, root.getControllers(), kControllerId},
        {0x80, root.getVisualScenes(), kId},
    };
    for (const SSearch& search : searches) {
        if (!(kind & search.bit)) continue;
        if (SResRecord found = findById(search.list, id, search.idOffset)) {
            kind = search.bit;
            return found;
        }
    }
    return SResRecord();
}

// The map is kept by the file and not by this handle, so it is shared with the other handles on
// the file and outlives this one if they remain.
void CColladaDatabase::addAttributeMapHolder(
    const SResRecord& binding, const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& map) const {
    if (resFile_) resFile_->addAttributeMapHolder(binding, map);
}

SResRecord CColladaDatabase::getMaterialEffect(const SResRecord& material) const {
    if (!resFile_) return SResRecord();
    const int32_t index = getRoot().getMaterials().indexOf(material);
    // An effect resolved from another file takes precedence over the material's own reference;
    // both are found through the material's position in this file's list.
    const SResRecord external = resFile_->getExternalEffect(index);
    return external ? external : material.ref(kMaterialEffectIndex);
}

const SCameraDescription* CColladaDatabase::getCameraDescription(const SResRecord& camera) const {
    // Descriptions are kept by the file in the order of the camera list, so the record's position
    // selects one. The pointer is good only while the file stays loaded.
    return resFile_ ? resFile_->getCameraDescription(getRoot().getCameras().indexOf(camera)) : nullptr;
}

} // namespace collada
} // namespace lumora
