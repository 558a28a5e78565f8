/*
 * Loads a resource image into memory, turns its stored 32-bit references into places and back, and
 * keeps the run-time objects attached to its records. The constructor opens and loads the image; a
 * failed load drops it, and the record getters then answer null. resolve() sends a reference to
 * the header and data, to a chunk or to another file's image, and referenceTo() reverses that for
 * places of this file. Several side tables are keyed by record address, so they rely on the image
 * staying where it is. Teardown therefore goes from the objects to the image and then to the
 * external files.
 */
#include "lumora/collada/ResFile.h"

#include "lumora/collada/DatabaseRecords.h"
#include "lumora/collada/ResFileFormat.h"
#include "lumora/collada/ResFileManager.h"
#include "lumora/collada/ResFileReadStream.h"
#include "lumora/collada/ResImageRegistry.h"
#include "lumora/core/EngineAllocation.h"
#include "lumora/scene/MeshRecords.h"

#include <algorithm>
#include <cstring>

namespace lumora {
namespace collada {

using namespace resimage;

CResFile::CResFile(const char* name, io::IReadFile* file) : name_(name ? name : "") {
    CResFileManager* manager = CResFileManager::getInstance();
    // Without a manager the image is opened as not quantized.
    io::ReadFilePtr image = CResFileManager::openBdae(file, manager ? manager->isQuantized() : false);
    if (!image) {
        fail("an archive that holds no resource image");
        return;
    }
    CResFileReadStream stream(image);
    relocated_ = load(stream);
    // A load that failed part way may leave the block partly unread: the file keeps no image.
    if (!relocated_) releaseImage();
}

// The order matters: releasing the objects walks records of the image, so the image must still be
// there, and the external files go last.
CResFile::~CResFile() {
    SResImageRegistry::instance().forget(this);
    releaseImageObjects();
    releaseImage();
    releaseExternals();
}

// The run-time objects of the image, in the order the records hold them.
void CResFile::releaseImageObjects() {
    streamedFileName_.clear();
    attributeMaps_.clear();
    // Cached mesh buffers go first: they hold the record buffers.
    releaseMeshBuffers();
    const SDatabaseRoot root(getRoot());
    if (root && root.i32(dbrecord::kRootStreamedGeometry) == 0) {
        const SResList geometries = root.getGeometries();
        for (int32_t i = 0; i < geometries.size(); ++i) {
            // A geometry with this field set has its record elsewhere, so there is no buffer of
            // this image to detach.
            if (geometries[i].i32(dbrecord::kGeometryExternal) != 0) continue;
            const SResRecord mesh = geometries[i].ref(dbrecord::kGeometryRecord);
            detachBuffer(mesh.at(meshrecord::kVertexBuffer));
            const SResList primitives =
                SResList::of(mesh, meshrecord::kPrimitives, meshrecord::kPrimitiveSize);
            for (int32_t p = 0; p < primitives.size(); ++p)
                detachBuffer(primitives[p].at(meshrecord::kIndexBuffer));
        }
    }
    if (root && root.i32(dbrecord::kRootControllerFlag) == 0) {
        const SResList controllers = root.getControllers();
        for (int32_t i = 0; i < controllers.size(); ++i)
            if (controllers[i].i32(dbrecord::kControllerKind) == dbrecord::ECK_SKIN)
                detachBuffer(controllers[i].ref(dbrecord::kControllerData).at(dbrecord::kSkinBuffer));
    }
    // Drops whatever the two walks did not take out of the table.
    buffers_.clear();
    releaseStreamedBlocks();
}

// A buffer that others still hold keeps a private copy of its data, or none, but not the image's.
void CResFile::detachBuffer(const SResRecord& slot) {
    const boost::intrusive_ptr<video::IBuffer> buffer = takeBuffer(slot);
    if (!buffer) return;
    // The local pointer counts as one reference, so two or more means another holder. With a count
    // of one the buffer simply goes when this function returns.
    if (buffer->getReferenceCount() >= 2) {
        // With a GPU object the buffer keeps its size; without one it is reset to size 0. Either
        // way the null data pointer replaces the one into the image.
        buffer->resetClientData(buffer->hasGpuObject() ? buffer->getSize() : 0, nullptr, false, false);
    }
}

video::IBuffer* CResFile::getBuffer(const SResRecord& slot) const {
    const auto found = buffers_.find(slot.getAddress());
    return found == buffers_.end() ? nullptr : found->second.get();
}

void CResFile::setBuffer(const SResRecord& slot, const boost::intrusive_ptr<video::IBuffer>& buffer) {
    // The key is the address of the record field, so a slot of another file is ignored: its entry
    // would outlive that file's image.
    if (slot.getFile() == this) buffers_[slot.getAddress()] = buffer;
}

void CResFile::releaseImage() {
    // The blocks are freed and not the data pointers of chunks_, because one block may serve
    // several chunks. Emptying the lists and image_ lets this run again in the destructor after a
    // failed load.
    for (uint8_t* block : chunkBlocks_)
        EngineFree(block);
    chunkBlocks_.clear();
    chunks_.clear();
    EngineFree(image_);
    image_ = nullptr;
    imageSize_ = 0;
}

// An external that only this file and the manager's map still hold goes with this file.
void CResFile::releaseExternals() {
    // These are plain pointers into files that externals_ keeps alive, so they are cleared before
    // those files can go.
    crossTargets_[0] = crossTargets_[1] = nullptr;
    for (boost::intrusive_ptr<CResFile>& external : externals_) {
        // One reference is this list's and one the manager's map's. A count of 3 means someone
        // else uses the file, and then only this list's reference is dropped, by the clear below.
        if (external->getReferenceCount() != 2) continue;
        // The name is copied because the reference to the file is given up before the manager is
        // asked to unload it.
        const std::string name = external->getName();
        external = nullptr;
        if (CResFileManager* manager = CResFileManager::getInstance()) manager->unload(name.c_str(), false);
    }
    externals_.clear();
}

SResRecord CResFile::getHeader() const {
    return image_ ? SResRecord(this, image_, image_ + imageSize_, SResRecord::kImageBlock) : SResRecord();
}

SResRecord CResFile::getRoot() const {
    return getHeader().ref(kRootField);
}

SResRecord CResFile::getChunk(int32_t index) const {
    if (index < 0 || index >= getChunkCount()) return SResRecord();
    const SChunk& chunk = chunks_[static_cast<size_t>(index)];
    // An empty chunk answers null, like an index outside the directory.
    return chunk.size ? SResRecord(this, chunk.data, chunk.data + chunk.size, index) : SResRecord();
}

SResRecord CResFile::local(uint32_t offset) const {
    if (!image_) return SResRecord();
    const uint8_t* end = image_ + imageSize_;
    if (offset < kHeaderSize) return SResRecord(this, image_ + offset, end, SResRecord::kImageBlock);
    // The offset table is not kept in memory.
    if (offset < dataStart_ || offset > dataLimit_) return SResRecord();
    // File offsets past the header shift down by the size of the dropped table. With a header of H
    // bytes and a table of 400, dataStart_ is H + 400, and file offset H + 500 lies at image_ + H
    // + 100.
    return SResRecord(this, image_ + kHeaderSize + (offset - dataStart_), end, SResRecord::kImageBlock);
}

int32_t CResFile::chunkHolding(uint32_t reference) const {
    // The unsigned subtraction checks both bounds at once. For a chunk at 0x100 of size 0x50,
    // reference 0x120 gives 0x20 and matches, while 0x90 wraps to 0xFFFFFF90 and does not. An
    // empty chunk matches nothing.
    for (size_t k = 0; k < chunks_.size(); ++k)
        if (reference - chunks_[k].reference < chunks_[k].size) return static_cast<int32_t>(k);
    return -1;
}

int32_t CResFile::chunkStartingAt(uint32_t reference) const {
    for (size_t k = 0; k < chunks_.size(); ++k)
        if (chunks_[k].reference == reference) return static_cast<int32_t>(k);
    return -1;
}

SResRecord CResFile::resolve(uint32_t reference, int32_t fromBlock) const {
    if (reference == 0 || !image_) return SResRecord();
    // A reference below base_ wraps to a very large offset, so it fails the data test and can
    // reach the cross-file case.
    const uint32_t offset = reference - base_;
    // Offsets up to dataLimit_ are settled here for words of either kind of block; one that falls
    // in the dropped offset table gives null and is not tried further.
    if (offset <= dataLimit_) return local(offset);
    // A word inside a chunk designates chunk bytes byte for byte.
    if (fromBlock != SResRecord::kImageBlock) {
        const int32_t k = chunkHolding(reference);
        return k < 0 ? SResRecord() : getChunk(k).at(reference - chunks_[static_cast<size_t>(k)].reference);
    }
    if (offset > totalSize_) {
        const CResFile* target = crossTargets_[halfOf(reference)];
        // The half selects the bound file. With the half bit removed, the rest is an offset in
        // that file's header or data, taken without its base.
        return target ? target->local(reference & ~kHalfBit) : SResRecord();
    }
    // A header or data word designates a chunk by its offset, and means the bytes after its first word.
    return getChunk(chunkStartingAt(reference)).at(kChunkReferenceSkip);
}

uint32_t CResFile::referenceTo(const SResRecord& place, int32_t fromBlock) const {
    if (!place || place.getFile() != this) return 0;
    const uint8_t* address = place.getAddress();
    if (place.getBlock() == SResRecord::kImageBlock) {
        const uint32_t offset = static_cast<uint32_t>(address - image_);
        // Undoes the shift of local() by adding the dropped table back: with a table of 400 bytes,
        // the place at image_ + H + 100 becomes base_ + H + 500.
        return base_ + (offset < kHeaderSize ? offset : dataStart_ + (offset - kHeaderSize));
    }
    const SChunk& chunk = chunks_[static_cast<size_t>(place.getBlock())];
    const uint32_t inChunk = static_cast<uint32_t>(address - chunk.data);
    if (fromBlock != SResRecord::kImageBlock) return chunk.reference + inChunk;
    // Seen from the header or data, a chunk reference means the place kChunkReferenceSkip bytes
    // in, so that is the one place in a chunk that can be expressed.
    return inChunk == kChunkReferenceSkip ? chunk.reference : 0;
}

bool CResFile::storeWord(const SResRecord& record, uint32_t offset, uint32_t value) {
    if (record.getFile() != this || !record.holds(offset, 4)) return false;
    // Copying bytes avoids an aligned 32-bit write, since a field's address need not be a multiple
    // of four.
    std::memcpy(const_cast<uint8_t*>(record.getAddress()) + offset, &value, sizeof(value));
    return true;
}

void CResFile::addExternal(const boost::intrusive_ptr<CResFile>& file) {
    // A file that held itself would keep its own count above zero and never be destroyed.
    if (!file || file.get() == this) return;
    if (std::find(externals_.begin(), externals_.end(), file) == externals_.end()) externals_.push_back(file);
}

const CAnimationTrackEx* CResFile::getValueApplier(int32_t animation) const {
    return animation >= 0 && static_cast<size_t>(animation) < appliers_.size()
               ? appliers_[static_cast<size_t>(animation)]
               : nullptr;
}

void CResFile::setValueApplier(int32_t animation, const CAnimationTrackEx* applier) {
    if (animation < 0) return;
    if (appliers_.size() <= static_cast<size_t>(animation))
        appliers_.resize(static_cast<size_t>(animation) + 1);
    appliers_[static_cast<size_t>(animation)] = applier;
}

SResRecord CResFile::getExternalEffect(int32_t material) const {
    const auto found = externalEffects_.find(material);
    return found == externalEffects_.end() ? SResRecord() : found->second;
}

void CResFile::setExternalEffect(int32_t material, const SResRecord& effect) {
    // A second effect for the same material replaces the first.
    externalEffects_[material] = effect;
}

const SCameraDescription* CResFile::getCameraDescription(int32_t camera) const {
    return camera >= 0 && static_cast<size_t>(camera) < cameras_.size()
               ? &cameras_[static_cast<size_t>(camera)]
               : nullptr;
}

void CResFile::setCameraDescriptions(std::vector<SCameraDescription> descriptions) {
    // Replaces the whole list, so pointers from getCameraDescription() must not be kept across
    // this call.
    cameras_ = std::move(descriptions);
}

video::CMaterialVertexAttributeMap* CResFile::getAttributeMap(const SResRecord& binding) const {
    // The search starts at the newest entry, so a map added later for the same binding hides the
    // earlier one, which stays held.
    for (const auto& holder : attributeMaps_)
        if (holder.first == binding) return holder.second.get();
    return nullptr;
}

void CResFile::addAttributeMapHolder(const SResRecord& binding,
                                     const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& map) {
    // Inserting at the front keeps the newest-first order that the lookup and
    // getAttributeMapHolders() rely on.
    attributeMaps_.insert(attributeMaps_.begin(), {binding, map});
}

std::vector<SResRecord> CResFile::getAttributeMapHolders() const {
    std::vector<SResRecord> holders;
    for (const auto& holder : attributeMaps_)
        holders.push_back(holder.first);
    return holders;
}

} // namespace collada
} // namespace lumora
