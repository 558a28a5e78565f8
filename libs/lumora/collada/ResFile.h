#pragma once

#include "lumora/collada/CameraDescription.h"
#include "lumora/core/IReferenceCounted.h"
#include "lumora/io/IReadFile.h"
#include "lumora/scene/ResRecord.h"
#include "lumora/video/Buffer.h"
#include "lumora/video/material/MaterialVertexAttributeMap.h"

#include <boost/intrusive_ptr.hpp>

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace lumora {
namespace io {
class CReadFileAccessor;
class IFileSystem;
} // namespace io
namespace scene {
class CMeshBuffer;
} // namespace scene
namespace collada {

class CAnimationTrackEx;
class CResFileReadStream;

// One loaded .bdae file: its resource image kept as the file holds it (header, then the data; the
// offset table is read, checked and dropped), its chunks, the other files it depends on, and the
// side tables that hold what the engine attaches to the image's records at run time. References in
// the image stay 32-bit values and are followed through resolve(); nothing is ever written into the
// image but 32-bit values.
class CResFile : public IReferenceCounted {
public:
    // Opens the image of the file (the container step of the resource-file manager) and loads it.
    CResFile(const char* name, io::IReadFile* file);
    ~CResFile() override;
    CResFile(const CResFile&) = delete;
    CResFile& operator=(const CResFile&) = delete;

    // Reads and checks an image; false (with a level-3 line) when it cannot be used.
    bool load(CResFileReadStream& stream);

    const std::string& getName() const { return name_; }
    bool isRelocated() const { return relocated_; }
    uint32_t getBase() const { return base_; }
    uint32_t getTotalSize() const { return totalSize_; }
    uint32_t getDataLimit() const { return dataLimit_; }
    uint32_t getStreamedSize() const { return streamedSize_; }
    int32_t getChunkCount() const { return static_cast<int32_t>(chunks_.size()); }
    bool hasSeparateChunks() const { return separateChunks_; }

    SResRecord getHeader() const;
    // The root record (header word 0x20).
    SResRecord getRoot() const;
    // The chunk's first byte; null outside the directory.
    SResRecord getChunk(int32_t index) const;

    // The one accessor: the place that the reference value designates when stored in the given block
    // (the header and data, or a chunk). 0 and values that designate nothing loaded give null.
    SResRecord resolve(uint32_t reference, int32_t fromBlock) const;
    // The reference value that designates the place when stored in the given block; 0 when no value
    // can (a place outside the image, or inside a chunk seen from the data away from its start).
    uint32_t referenceTo(const SResRecord& place, int32_t fromBlock) const;
    // Stores a 32-bit value into a field of this image; false outside the record's block. Only the
    // one-time binding writes, before the file is shared.
    bool storeWord(const SResRecord& record, uint32_t offset, uint32_t value);

    // Keeps another file loaded for as long as this one lives; a file already kept is not added twice.
    void addExternal(const boost::intrusive_ptr<CResFile>& file);
    const std::vector<boost::intrusive_ptr<CResFile>>& getExternals() const { return externals_; }
    // The image that cross references of a half resolve in, bound at load; null when none was.
    const CResFile* getCrossTarget(uint32_t half) const { return crossTargets_[half & 1]; }

    // Side tables of the run-time slots.
    // The name of the image file, kept when the file has a streamed region (empty otherwise).
    const std::string& getStreamedFileName() const { return streamedFileName_; }
    void setStreamedFileName(const std::string& name) { streamedFileName_ = name; }
    // The value applier of each animation, by the animation's index.
    const CAnimationTrackEx* getValueApplier(int32_t animation) const;
    void setValueApplier(int32_t animation, const CAnimationTrackEx* applier);
    // The effect of a material whose effect lives in another file.
    SResRecord getExternalEffect(int32_t material) const;
    void setExternalEffect(int32_t material, const SResRecord& effect);
    // The camera descriptions read from the camera records, by the record's index.
    const SCameraDescription* getCameraDescription(int32_t camera) const;
    void setCameraDescriptions(std::vector<SCameraDescription> descriptions);
    // The vertex-attribute map cached for a material-binding record, and the holders in the order
    // they were linked (newest first).
    video::CMaterialVertexAttributeMap* getAttributeMap(const SResRecord& binding) const;
    void addAttributeMapHolder(const SResRecord& binding,
                               const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& map);
    std::vector<SResRecord> getAttributeMapHolders() const;
    // The buffers made over the data of geometry and controller records, by the record field that
    // holds them. When the file goes, a buffer still used elsewhere first stops pointing into the image.
    video::IBuffer* getBuffer(const SResRecord& slot) const;
    void setBuffer(const SResRecord& slot, const boost::intrusive_ptr<video::IBuffer>& buffer);
    // Gives up the buffer of the slot (the caller may still hold it); null when there was none.
    boost::intrusive_ptr<video::IBuffer> takeBuffer(const SResRecord& slot);
    // The mesh buffer cached for a primitive record, holding one reference while set; its users take
    // the shared-buffer lock around creating it. The slot lives as long as the file.
    std::atomic<scene::CMeshBuffer*>& getMeshBufferSlot(const SResRecord& slot);
    // Releases the cached mesh buffer of the slot, when there is one.
    void releaseMeshBuffer(const SResRecord& slot);

    // Streamed mesh blocks (a block record of the image, whose data lies in the streamed file). The
    // first reference reads the data and checks its relocation entries; the data stays resident until
    // the last reference goes. Answers the resident data, null (no reference taken) when the data
    // cannot be read or an entry points outside it.
    SResRecord acquireStreamedBlock(const SResRecord& block, io::CReadFileAccessor& reader);
    // The same, opening the file's streamed file through the file system only when the block is not
    // resident yet.
    SResRecord acquireStreamedBlock(const SResRecord& block, io::IFileSystem* fileSystem);
    // One more reference on a resident block; false when it is not resident.
    bool addStreamedBlockReference(const SResRecord& block);
    // Drops one reference; the last one frees the data. Answers the references left.
    int32_t releaseStreamedBlock(const SResRecord& block);
    int32_t getStreamedBlockReferences(const SResRecord& block) const;
    // The resident data of the block, null when it is not resident.
    SResRecord getStreamedBlockData(const SResRecord& block) const;
    // The place a word of resident streamed data designates: the word's own place plus its value, when
    // a relocation entry names the word and the place lies inside the data; null otherwise.
    SResRecord resolveStreamedWord(const uint8_t* word, int32_t block) const;

private:
    struct SChunk {
        uint32_t size = 0;
        uint32_t reference = 0; // the chunk's offset, base included
        uint8_t* data = nullptr;
    };
    struct SLoadedImage;

    // A place of the header or the data, by its offset in the file; null elsewhere.
    SResRecord local(uint32_t offset) const;
    // The chunk whose bytes hold the reference value (byte for byte), -1 when none.
    int32_t chunkHolding(uint32_t reference) const;
    // The chunk that starts at the reference value exactly, -1 when none.
    int32_t chunkStartingAt(uint32_t reference) const;

    bool readImage(CResFileReadStream& stream, SLoadedImage& loaded);
    bool readChunks(CResFileReadStream& stream, SLoadedImage& loaded);
    bool loadExternalFile(CResFileReadStream& stream, uint32_t recordOffset);
    // Checks every entry of the offset table and every word it lists, binds the images that cross
    // references resolve in and marks the image relocated; false (logged) at the first fault.
    bool relocate(const std::vector<uint32_t>& table);
    bool checkEntry(uint32_t entry, bool convertsWord);
    bool checkCrossPlace(uint32_t reference, uint32_t size);
    bool checkWord(const SResRecord& word);
    bool fail(const char* reason) const;
    void releaseImageObjects();
    void detachBuffer(const SResRecord& slot);
    void releaseImage();
    void releaseExternals();

    std::string name_;
    uint8_t* image_ = nullptr; // header and data
    uint32_t imageSize_ = 0;
    bool relocated_ = false;
    uint32_t base_ = 0;
    uint32_t totalSize_ = 0;
    uint32_t dataStart_ = 0; // file offset of the data: header plus offset table
    uint32_t dataLimit_ = 0; // file offset where the data ends
    uint32_t chunkRegionSize_ = 0;
    std::vector<SChunk> chunks_;
    std::vector<uint8_t*> chunkBlocks_; // one per chunk, or one for all
    bool separateChunks_ = false;
    uint32_t streamedSize_ = 0;

    std::vector<boost::intrusive_ptr<CResFile>> externals_;
    const CResFile* crossTargets_[2] = {nullptr, nullptr}; // kept alive by externals_

    std::string streamedFileName_;
    std::vector<const CAnimationTrackEx*> appliers_;
    std::map<int32_t, SResRecord> externalEffects_;
    std::vector<SCameraDescription> cameras_;
    std::vector<std::pair<SResRecord, boost::intrusive_ptr<video::CMaterialVertexAttributeMap>>>
        attributeMaps_;
    std::map<const uint8_t*, boost::intrusive_ptr<video::IBuffer>> buffers_;

    struct SStreamedBlock {
        int32_t references = 0;
        uint8_t* data = nullptr;
        uint32_t size = 0;
        std::vector<uint32_t> relocatedWords; // offsets in the data, sorted
    };
    SStreamedBlock* findStreamedBlock(const SResRecord& block) const;
    void releaseMeshBuffers();
    void releaseStreamedBlocks();
    // Guards the tables of mesh-buffer slots and streamed blocks (not what the slots hold).
    mutable std::mutex runTimeTablesLock_;
    std::map<const uint8_t*, std::atomic<scene::CMeshBuffer*>> meshBuffers_;
    std::deque<SStreamedBlock> streamedBlocks_; // stable places; the block id is derived from the index
    std::map<const uint8_t*, size_t> streamedBlockIndex_;
};

} // namespace collada
} // namespace lumora
