/*
 * Builds the run-time mesh of a geometry record, one mesh buffer per primitive, and gives the
 * record's buffers back when the last holder of a streamed block goes. The constructor finds the
 * mesh record, directly or by taking a reference on a streamed block, then fills the buffer list
 * from slots cached in the file or with buffers of its own. Cloning copies that list and adds a
 * block reference. The destructor drops the reference, but the last holder first takes the buffers
 * out of the file, while the block's data can still be read.
 */
#include "lumora/collada/ColladaMesh.h"

#include "lumora/core/Printer.h"
#include "lumora/device/DeviceStub.h"
#include "lumora/scene/MeshRecords.h"
#include "lumora/video/IVideoDriver.h"
#include "twf/thread/SpinLock.h"

#include <limits>
#include <mutex>

namespace lumora {
namespace collada {

using namespace meshrecord;

namespace {

constexpr float kLargest = std::numeric_limits<float>::max();
// An index buffer held by more than the file and this mesh's own mesh buffer.
constexpr int32_t kSharedIndexHolders = 3;

bool ownsClientData(const video::IBuffer& buffer) {
    return (buffer.getStateBits() & video::EBS_OWNS_CLIENT_DATA) != 0;
}

// Turns a mesh buffer that came out without vertex streams into null, so callers have only the
// pointer to test.
boost::intrusive_ptr<scene::CMeshBuffer> buildMeshBuffer(video::IVideoDriver& driver, const SResRecord& mesh,
                                                         uint32_t primitive,
                                                         const scene::SBufferSettings& vertexSettings,
                                                         const scene::SBufferSettings& indexSettings,
                                                         uint32_t extraStreamFlags) {
    boost::intrusive_ptr<scene::CMeshBuffer> buffer(
        new scene::CMeshBuffer(driver, mesh, primitive, vertexSettings, indexSettings, extraStreamFlags));
    return buffer->getVertexStreams() ? buffer : nullptr;
}

} // namespace

CMesh::CMesh(const CColladaDatabase& database, video::IVideoDriver* driver, const SResRecord& geometry,
             const scene::SBufferSettings& vertexSettings, const scene::SBufferSettings& indexSettings,
             bool shareMeshBuffers, uint32_t extraStreamFlags)
    : TBufferListMesh(database), geometry_(geometry) {
    // An inverted box, minimum above maximum, stands for "no extent"; the early returns below
    // leave it in place.
    box_ = core::aabbox3df(kLargest, kLargest, kLargest, -kLargest, -kLargest, -kLargest);
    setUID(geometry.text(dbrecord::kId));
    CResFile* file = database.getResFile();
    if (!file) return;
    SResRecord mesh = geometry.ref(dbrecord::kGeometryRecord);
    if (streamsGeometry()) {
        // The block record is kept apart because mesh is overwritten with the resident data. It
        // becomes streamedBlock_ only if that data arrived, so the destructor never releases a
        // reference that was not taken.
        const SResRecord block = mesh;
        mesh = driver ? file->acquireStreamedBlock(block, getStreamedFileSystem(driver)) : SResRecord();
        if (mesh) streamedBlock_ = block;
    }
    if (!mesh) return;
    const SResList primitives = SResList::of(mesh, kPrimitives, kPrimitiveSize);
    buffers_.reserve(static_cast<size_t>(primitives.size()));
    // Without a driver no buffers are made, but a mesh that is not streamed still gets its box
    // below.
    for (int32_t i = 0; i < primitives.size() && driver; ++i) {
        const uint32_t index = static_cast<uint32_t>(i);
        SBuffer entry;
        if (shareMeshBuffers) {
            std::atomic<scene::CMeshBuffer*>& cached = file->getMeshBufferSlot(primitives[i].at(kMeshBuffer));
            // The first load skips the lock once the slot is filled; the second, under the lock,
            // catches a thread that filled it in between, so a slot is not built twice.
            if (!cached.load()) {
                std::lock_guard<twf::SpinLock> guard(meshBufferShareLock);
                if (!cached.load()) {
                    const boost::intrusive_ptr<scene::CMeshBuffer> built = buildMeshBuffer(
                        *driver, mesh, index, vertexSettings, indexSettings, extraStreamFlags);
                    if (built) built->grab(); // the slot's reference
                    // A failed build stores null, which leaves the slot open for the next mesh to
                    // try again.
                    cached.store(built.get());
                }
            }
            entry.meshBuffer = cached.load();
        } else {
            // No slot is written here, yet the build takes the same lock, so it cannot overlap a
            // build on the sharing path.
            std::lock_guard<twf::SpinLock> guard(meshBufferShareLock);
            entry.meshBuffer =
                buildMeshBuffer(*driver, mesh, index, vertexSettings, indexSettings, extraStreamFlags);
        }
        // Added even when its mesh buffer is null: entry i must stay primitive i, as
        // releaseStreamedRecordBuffers pairs them by index.
        buffers_.push_back(std::move(entry));
    }
    box_ = core::aabbox3df(mesh.f32(kBoundingBox), mesh.f32(kBoundingBox + 4), mesh.f32(kBoundingBox + 8),
                           mesh.f32(kBoundingBox + 12), mesh.f32(kBoundingBox + 16),
                           mesh.f32(kBoundingBox + 20));
}

// The unused bool only sets this constructor apart from the deleted copy constructor.
CMesh::CMesh(const CMesh& source, bool) : TBufferListMesh(source.getDatabase()), geometry_(source.geometry_) {
    buffers_ = source.buffers_;
    box_ = source.box_;
    setUID(source.getUID());
    // The clone keeps the block resident too, so its buffers never outlive the block's data.
    CResFile* file = getDatabase().getResFile();
    if (source.streamedBlock_ && file && file->addStreamedBlockReference(source.streamedBlock_))
        streamedBlock_ = source.streamedBlock_;
}

CMesh::~CMesh() {
    CResFile* file = getDatabase().getResFile();
    if (!streamedBlock_ || !file) return;
    // A count of 1 means this mesh is the last holder. Its buffers_ are still alive in the
    // destructor body, which the reference counts in releaseStreamedRecordBuffers take into
    // account. The block is released last, since both calls read its record.
    if (file->getStreamedBlockReferences(streamedBlock_) == 1) {
        const SResRecord mesh = file->getStreamedBlockData(streamedBlock_);
        releaseStreamedRecordBuffers(mesh);
        destroyResource(mesh);
    }
    file->releaseStreamedBlock(streamedBlock_);
}

bool CMesh::streamsGeometry() const {
    return getDatabase().getRoot().i32(dbrecord::kRootStreamedGeometry) >= 1;
}

void CMesh::releaseStreamedRecordBuffers(const SResRecord& mesh) {
    CResFile* file = getDatabase().getResFile();
    const SResList primitives = SResList::of(mesh, kPrimitives, kPrimitiveSize);
    for (size_t i = 0; i < buffers_.size(); ++i) {
        const SResRecord primitive = primitives[static_cast<int32_t>(i)];
        file->releaseMeshBuffer(primitive.at(kMeshBuffer));
        // With only this mesh's buffer left the count is 2, the local pointer and that buffer, and
        // nothing is copied; one more holder makes it 3 and the data is cloned.
        const boost::intrusive_ptr<video::IBuffer> indices = file->takeBuffer(primitive.at(kIndexBuffer));
        // The file's reference is the local one now; anyone besides this mesh's buffer keeps a copy.
        if (indices && indices->getReferenceCount() >= kSharedIndexHolders && !ownsClientData(*indices)) {
            os::Printer::log("Dynamic Index Data is used somewhere else, clone the data", ELL_INFORMATION);
            indices->ensureOwnClientData();
        }
    }
    const boost::intrusive_ptr<video::IBuffer> vertices = file->takeBuffer(mesh.at(kVertexBuffer));
    if (!vertices) return;
    // The file's reference (now the local one) and one per stream of this mesh's buffers.
    int32_t expected = 1;
    // Two primitives with three streams each in this vertex buffer give 1 + 6 = 7, so an eighth
    // reference means an outside user. Streams on other buffers do not count.
    for (const SBuffer& buffer : buffers_) {
        if (!buffer.meshBuffer || !buffer.meshBuffer->getVertexStreams()) continue;
        for (const video::SVertexStream& stream : *buffer.meshBuffer->getVertexStreams())
            if (stream.buffer == vertices) ++expected;
    }
    if (vertices->getReferenceCount() > expected && !ownsClientData(*vertices)) {
        os::Printer::log("Dyanmic Source Data is used somewhere else, clone the data", ELL_INFORMATION);
        vertices->ensureOwnClientData();
    }
}

void destroyResource(const SResRecord& mesh) {
    CResFile* file = const_cast<CResFile*>(mesh.getFile());
    if (!file) return;
    const SResList primitives = SResList::of(mesh, kPrimitives, kPrimitiveSize);
    for (int32_t i = 0; i < primitives.size(); ++i) {
        // The returned pointer is dropped at once, and the file's reference goes with it.
        file->takeBuffer(primitives[i].at(kIndexBuffer));
        file->releaseMeshBuffer(primitives[i].at(kMeshBuffer));
    }
}

io::IFileSystem* getStreamedFileSystem(video::IVideoDriver* driver) {
    CDeviceStub* device = driver ? driver->getDevice() : nullptr;
    return device ? device->getFileSystem() : nullptr;
}

boost::intrusive_ptr<scene::IMesh> CMesh::clone() const {
    return new CMesh(*this, true);
}

// Asks the file on each call instead of keeping the resident record from construction.
SResRecord CMesh::getMeshData() const {
    if (!streamsGeometry()) return geometry_.ref(dbrecord::kGeometryRecord);
    CResFile* file = getDatabase().getResFile();
    return streamedBlock_ && file ? file->getStreamedBlockData(streamedBlock_) : SResRecord();
}

} // namespace collada
} // namespace lumora
