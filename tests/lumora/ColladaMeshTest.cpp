/*
 * Checks how a mesh built from a geometry record creates, shares and releases its buffers, both
 * when the geometry lies in the file image and when it is a separately streamed block. The fixture
 * writes a generated database image into a sandbox, opens it, and builds meshes against a driver
 * that records its calls, so a test can count buffer creations. The streamed tests follow a
 * block's reference count as meshes, clones and outside pointers come and go, since the last mesh
 * to leave takes the block's memory with it. The final test patches single words of a valid image
 * and expects a mesh without buffers instead of a failed open.
 */
#include "lumora/collada/ColladaMesh.h"
#include "ModelFileFixture.h"
#include "bdae/DatabaseWriter.h"
#include "lumora/scene/MeshRecords.h"
#include "support/ClientMemoryBuffer.h"
#include "support/EngineDoubles.h"
#include "support/RecordingVideoDriver.h"

#include <cstring>
#include <thread>

namespace {

using namespace lumora;
using namespace lumora::collada;
using namespace lumora::collada::meshrecord;

// logged() compares the whole text, so both strings must match the logged messages letter for
// letter, spelling included.
const char* const kIndexMessage = "Dynamic Index Data is used somewhere else, clone the data";
const char* const kSourceMessage = "Dyanmic Source Data is used somewhere else, clone the data";

using lumoratest::RecordingModelDevice;

// A quad of two primitives (two triangles over vertices 0-3) in a box of its own.
bdae::SGeometrySource quadGeometry(const char* id) {
    // The second primitive starts as a copy of the first, so both carry highest = 3, although the
    // first one's own indices stop at 2.
    bdae::SPrimitiveSource first;
    first.highest = 3;
    first.indices = {0, 1, 2};
    bdae::SPrimitiveSource second = first;
    second.indices = {2, 1, 3};
    bdae::SGeometrySource geometry;
    geometry.id = id;
    geometry.mesh = bdae::positionMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {first, second});
    geometry.mesh.box = {0, 0, 0, 1, 1, 0};
    return geometry;
}

// Holds what a mesh build needs: a sandboxed file system, a capturing logger and a recording
// device. The test framework makes a fresh fixture for each test, so call and log counts start
// from nothing.
class ColladaMeshTest : public ::testing::Test {
protected:
    // Writes under bundle/ but opens by the bare name. Opening the same name again in one test
    // overwrites the earlier bytes.
    CColladaDatabase open(const std::string& bytes, const char* name = "model.bdae") {
        sandbox_.write(std::string("bundle/") + name, bytes);
        return CColladaDatabase(name);
    }

    CColladaDatabase openQuad(bool streamed) {
        bdae::SDatabaseSource source;
        source.geometries = {quadGeometry("quad")};
        source.streamGeometry = streamed;
        return open(bdae::databaseImage(source));
    }

    // Builds geometry 0 of the database. With share true, meshes of the same geometry may use the
    // same mesh buffers; with false, the mesh gets mesh buffers of its own. The returned intrusive
    // pointer takes the reference that keeps the new mesh alive.
    boost::intrusive_ptr<CMesh> build(const CColladaDatabase& database, bool share = true) {
        return new CMesh(database, device_->recording.get(), database.getGeometry(0), vertexSettings_,
                         indexSettings_, share, 0);
    }

    // Matches by prefix, so recorded calls count whatever arguments follow the name.
    size_t bufferCreations() const {
        size_t count = 0;
        for (const std::string& call : device_->recording->calls)
            if (call.rfind("createBuffer", 0) == 0) ++count;
        return count;
    }

    // Counts only entries at information level whose text is equal to the given one, so the same
    // words at another level would not be found.
    size_t logged(const char* text) const {
        size_t count = 0;
        for (const auto& entry : logger_->entries)
            if (entry.text == text && entry.level == ELL_INFORMATION) ++count;
        return count;
    }

    // device_ is initialised from sandbox_.fs(), so sandbox_ must stay declared before it. Members
    // are destroyed in reverse order, which also lets the device go before the sandbox.
    testsupport::FsSandbox sandbox_;
    boost::intrusive_ptr<testsupport::CapturingLogger> logger_{new testsupport::CapturingLogger()};
    boost::intrusive_ptr<RecordingModelDevice> device_{new RecordingModelDevice(sandbox_.fs())};
    scene::SBufferSettings vertexSettings_{video::EBU_STATIC, false, 0};
    scene::SBufferSettings indexSettings_{video::EBU_STATIC, false, 0};
};

TEST_F(ColladaMeshTest, ZeroPrimitivesGiveNoBuffersAndTheRecordBox) {
    bdae::SDatabaseSource source;
    source.geometries = {quadGeometry("empty")};
    source.geometries[0].mesh.primitives.clear();
    // The vertices span only 0 to 1, so a box of 1 to 6 in the mesh can come from the record alone
    // and not from measuring positions.
    source.geometries[0].mesh.box = {1, 2, 3, 4, 5, 6};
    const CColladaDatabase database = open(bdae::databaseImage(source));
    boost::intrusive_ptr<CMesh> mesh = build(database);
    EXPECT_EQ(mesh->getMeshBufferCount(), 0u);
    EXPECT_EQ(mesh->getBoundingBox(), core::aabbox3df(1, 2, 3, 4, 5, 6));
    EXPECT_STREQ(mesh->getUID(), "empty");
    EXPECT_EQ(mesh->getMeshType(), EMT_STATIC);
    EXPECT_EQ(mesh->getPrepareMask(), 0u);
}

TEST_F(ColladaMeshTest, GettersOutsideTheBufferListAnswerNothing) {
    const CColladaDatabase database = openQuad(false);
    boost::intrusive_ptr<CMesh> mesh = build(database);
    ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
    EXPECT_NE(mesh->getMeshBuffer(1), nullptr);
    // Index 2 is one past the last of two buffers, the nearest index that must be refused.
    EXPECT_EQ(mesh->getMeshBuffer(2), nullptr);
    EXPECT_EQ(mesh->getMaterial(2), nullptr);
    EXPECT_EQ(mesh->getMaterialVertexAttributeMap(2), nullptr);
    boost::intrusive_ptr<video::CMaterial> stone = testsupport::makeNamedMaterial("stone");
    mesh->setMaterial(2, stone, nullptr);
    // The count of 1 is the test's own pointer, which shows that the refused call kept no
    // reference to the material.
    EXPECT_EQ(stone->getReferenceCount(), 1);
    mesh->setMaterial(1, stone, nullptr);
    EXPECT_EQ(mesh->getMaterial(1), stone);
    EXPECT_EQ(mesh->getBoundingBox(), core::aabbox3df(0, 0, 0, 1, 1, 0));
    EXPECT_EQ(mesh->getMeshData(), database.getGeometry(0).ref(dbrecord::kGeometryRecord));
}

TEST_F(ColladaMeshTest, SharedMeshBuffersAndSharedRecordBuffers) {
    const CColladaDatabase database = openQuad(false);
    boost::intrusive_ptr<CMesh> first = build(database);
    boost::intrusive_ptr<CMesh> second = build(database);
    for (uint32_t i = 0; i < 2; ++i)
        EXPECT_EQ(first->getMeshBuffer(i), second->getMeshBuffer(i));
    EXPECT_NE(first->getMeshBuffer(0), first->getMeshBuffer(1));
    boost::intrusive_ptr<CMesh> own = build(database, false);
    for (uint32_t i = 0; i < 2; ++i) {
        // Turning sharing off separates the mesh buffers only. The index and vertex buffers below
        // them belong to the record and stay common.
        EXPECT_NE(own->getMeshBuffer(i), first->getMeshBuffer(i));
        EXPECT_EQ(own->getMeshBuffer(i)->getPrimitiveStream().indexBuffer,
                  first->getMeshBuffer(i)->getPrimitiveStream().indexBuffer);
        // Compared with buffer 0 for both values of i, which also proves that the two primitives
        // read one vertex buffer.
        EXPECT_EQ(own->getMeshBuffer(i)->getVertexStreams()->getStream(video::EVA_POSITION)->buffer,
                  first->getMeshBuffer(0)->getVertexStreams()->getStream(video::EVA_POSITION)->buffer);
    }
    // One vertex buffer and two index buffers for the whole record.
    EXPECT_EQ(bufferCreations(), 3u);
}

TEST_F(ColladaMeshTest, MeshesBuiltOnManyThreadsShareOneBufferPerPrimitive) {
    const CColladaDatabase database = openQuad(false);
    // Sized before a thread starts, so the vector never reallocates and each thread writes an
    // element of its own. The elements are read only after the joins.
    std::vector<boost::intrusive_ptr<CMesh>> meshes(8);
    std::vector<std::thread> threads;
    for (auto& mesh : meshes)
        threads.emplace_back([&] { mesh = build(database); });
    for (std::thread& thread : threads)
        thread.join();
    for (const auto& mesh : meshes)
        for (uint32_t i = 0; i < 2; ++i)
            EXPECT_EQ(mesh->getMeshBuffer(i), meshes[0]->getMeshBuffer(i));
    // One vertex buffer and two index buffers, the same as for a single mesh: eight racing builds
    // must not create duplicates.
    EXPECT_EQ(bufferCreations(), 3u);
}

TEST_F(ColladaMeshTest, StreamedBlockGoesWithItsLastMeshAndIsReadAgain) {
    const CColladaDatabase database = openQuad(true);
    CResFile* file = database.getResFile();
    // This record describes the block in the file and is the key for its reference count. The mesh
    // data itself is a different record, inside the loaded block.
    const SResRecord block = database.getGeometry(0).ref(dbrecord::kGeometryRecord);
    boost::intrusive_ptr<CMesh> first = build(database);
    boost::intrusive_ptr<CMesh> second = build(database);
    ASSERT_EQ(first->getMeshBufferCount(), 2u);
    EXPECT_EQ(first->getMeshBuffer(0), second->getMeshBuffer(0));
    EXPECT_EQ(file->getStreamedBlockReferences(block), 2);
    const SResRecord resident = first->getMeshData();
    ASSERT_TRUE(resident);
    EXPECT_EQ(resident.u32(kVertexCount), 4u);
    // Kept as a raw pointer on purpose. A counted one would raise the reference count checked
    // below to 3 and make the buffer look used elsewhere when the block goes.
    const video::IBuffer* indices = first->getMeshBuffer(0)->getPrimitiveStream().indexBuffer.get();
    const SResRecord primitive = SResList::of(resident, kPrimitives, kPrimitiveSize)[0];
    EXPECT_EQ(file->getBuffer(primitive.at(kIndexBuffer)), indices);
    // The file and the one mesh buffer both meshes share.
    EXPECT_EQ(indices->getReferenceCount(), 2);

    // The block has two references, one for each mesh, so dropping the first must leave the data
    // where the second mesh expects it.
    first = nullptr;
    EXPECT_EQ(file->getStreamedBlockReferences(block), 1);
    EXPECT_EQ(second->getMeshData(), resident);
    second = nullptr;
    EXPECT_EQ(file->getStreamedBlockReferences(block), 0);
    EXPECT_FALSE(file->getStreamedBlockData(block));
    EXPECT_EQ(logged(kIndexMessage) + logged(kSourceMessage), 0u);

    // Read again, with buffers made again.
    boost::intrusive_ptr<CMesh> again = build(database);
    EXPECT_EQ(again->getMeshBufferCount(), 2u);
    EXPECT_TRUE(file->getStreamedBlockData(block));
    EXPECT_EQ(again->getMeshData().u32(kVertexCount), 4u);
    // Three buffers from the first load and three from the second; the old ones pointed into
    // memory that has gone.
    EXPECT_EQ(bufferCreations(), 6u);
}

TEST_F(ColladaMeshTest, DataStillHeldElsewhereIsCopiedBeforeTheBlockGoes) {
    const CColladaDatabase database = openQuad(true);
    boost::intrusive_ptr<CMesh> mesh = build(database);
    // These two counted pointers outlive the mesh, which is what forces both buffers to copy their
    // data out of the block.
    const boost::intrusive_ptr<video::IBuffer> indices =
        mesh->getMeshBuffer(0)->getPrimitiveStream().indexBuffer;
    const boost::intrusive_ptr<video::IBuffer> vertices =
        mesh->getMeshBuffer(0)->getVertexStreams()->getStream(video::EVA_POSITION)->buffer;
    // Only compared later and never read through, because the memory it points to goes with the
    // mesh.
    const void* borrowed = indices->getClientData();
    mesh = nullptr;
    EXPECT_EQ(logged(kIndexMessage), 1u);
    EXPECT_EQ(logged(kSourceMessage), 1u);
    EXPECT_NE(indices->getClientData(), borrowed);
    EXPECT_NE(indices->getStateBits() & video::EBS_OWNS_CLIENT_DATA, 0);
    const uint16_t expectedIndices[] = {0, 1, 2};
    EXPECT_EQ(std::memcmp(indices->getClientData(), expectedIndices, sizeof(expectedIndices)), 0);
    const float expectedCorner[] = {1, 1, 0};
    // Skips three vertices of 12 bytes each, so the comparison starts at byte 36, the corner (1,
    // 1, 0) of vertex 3.
    EXPECT_EQ(std::memcmp(static_cast<const uint8_t*>(vertices->getClientData()) + 3 * sizeof(expectedCorner),
                          expectedCorner, sizeof(expectedCorner)),
              0);
}

TEST_F(ColladaMeshTest, RelocatedWordsCountFromThemselves) {
    const CColladaDatabase database = openQuad(true);
    boost::intrusive_ptr<CMesh> mesh = build(database);
    const SResRecord resident = mesh->getMeshData();
    ASSERT_TRUE(resident);
    // The writer puts the strides right after the mesh record.
    EXPECT_EQ(resident.u32(kStrides), kMeshSize - kStrides);
    EXPECT_EQ(resident.ref(kStrides).getAddress(), resident.getAddress() + kMeshSize);
    EXPECT_EQ(resident.ref(kStrides).u32(0), 12u);
    // A word no entry names is no reference.
    EXPECT_FALSE(resident.ref(kVertexCount));
}

TEST_F(ColladaMeshTest, CloneKeepsTheStreamedBlock) {
    const CColladaDatabase database = openQuad(true);
    const SResRecord block = database.getGeometry(0).ref(dbrecord::kGeometryRecord);
    boost::intrusive_ptr<CMesh> original = build(database);
    boost::intrusive_ptr<scene::IMesh> copy = original->clone();
    // The clone takes a block reference of its own, so either mesh may go first.
    EXPECT_EQ(database.getResFile()->getStreamedBlockReferences(block), 2);
    const boost::intrusive_ptr<video::IBuffer> vertices =
        copy->getMeshBuffer(0)->getVertexStreams()->getStream(video::EVA_POSITION)->buffer;
    const SResRecord resident = original->getMeshData();
    original = nullptr;
    EXPECT_EQ(static_cast<CMesh&>(*copy).getMeshData(), resident);
    // The vertex buffer is held outside the meshes here too, but nothing is copied while the clone
    // still keeps the block loaded.
    EXPECT_EQ(logged(kSourceMessage), 0u);
    const float expectedCorner[] = {1, 1, 0};
    EXPECT_EQ(std::memcmp(static_cast<const uint8_t*>(vertices->getClientData()) + 3 * sizeof(expectedCorner),
                          expectedCorner, sizeof(expectedCorner)),
              0);
    copy = nullptr;
    EXPECT_EQ(database.getResFile()->getStreamedBlockReferences(block), 0);
    EXPECT_EQ(logged(kSourceMessage), 1u); // the test still holds the vertex buffer
}

// The image of a streamed quad with a block field or a relocation entry changed.
struct SBlockDamage {
    const char* what;
    uint32_t field; // a block record field, or kEntry / kTargetWord
    uint32_t value;
};
// Both markers must stay above the field offsets of the block record: the loop below treats a
// value under kEntry as such an offset.
constexpr uint32_t kEntry = 0x100;
constexpr uint32_t kTargetWord = 0x101;

TEST_F(ColladaMeshTest, DamagedBlocksGiveMeshesWithoutBuffers) {
    bdae::SDatabaseSource source;
    source.geometries = {quadGeometry("quad")};
    source.streamGeometry = true;
    const std::string image = bdae::databaseImage(source);
    // Loaded from the undamaged bytes, only to learn where the block and its record lie.
    const boost::intrusive_ptr<CResFile> probe = lumoratest::loadImageInMemory(image);
    const SResRecord blockRecord = CColladaDatabase(probe).getGeometry(0).ref(dbrecord::kGeometryRecord);
    const uint32_t fileOffset = blockRecord.u32(kBlockFileOffset);
    const uint32_t count = blockRecord.u32(kBlockRelocationCount);
    const uint32_t size = blockRecord.u32(kBlockDataSize);
    ASSERT_GT(count, 0u);
    // The block starts with its relocation entries, four bytes each, and its data follows. Entries
    // count from the start of the block, so valid ones lie from 4 * count up to, but not
    // including, 4 * count + size.
    uint32_t entryValue = 0;
    std::memcpy(&entryValue, &image[fileOffset], sizeof(entryValue));
    // Turns the record into an offset in the image bytes, so that one of its fields can be
    // overwritten there.
    const uint32_t recordOffset = probe->referenceTo(blockRecord, SResRecord::kImageBlock) - probe->getBase();
    const SBlockDamage damages[] = {
        {"offset past the file", kBlockFileOffset, static_cast<uint32_t>(image.size())},
        {"huge relocation count", kBlockRelocationCount, 0x7FFFFFFF},
        {"negative relocation count", kBlockRelocationCount, 0xFFFFFFFF},
        {"size past the file", kBlockDataSize, size + 4},
        {"size not whole words", kBlockDataSize, size - 2},
        {"entry past the data", kEntry, 4 * count + size},
        {"entry before the data", kEntry, 0},
        {"entry inside a word", kEntry, entryValue + 1},
        {"word pointing past the data", kTargetWord, 0x40000000},
        {"word pointing before the data", kTargetWord, 0xF0000000},
    };
    for (const SBlockDamage& damage : damages) {
        SCOPED_TRACE(damage.what);
        // Each case damages a new copy, so exactly one word differs from the valid image.
        std::string bytes = image;
        uint32_t place = 0;
        if (damage.field == kEntry) place = fileOffset;
        if (damage.field == kTargetWord) place = fileOffset + entryValue; // entry 0's word
        if (damage.field < kEntry) place = recordOffset + damage.field;
        std::memcpy(&bytes[place], &damage.value, sizeof(damage.value));
        const CColladaDatabase database = open(bytes, "damaged.bdae");
        // The damage does not stop the file from opening; it shows only when a mesh asks for the
        // block.
        ASSERT_TRUE(database);
        boost::intrusive_ptr<CMesh> mesh = build(database);
        EXPECT_EQ(mesh->getMeshBufferCount(), 0u);
        EXPECT_FALSE(mesh->getMeshData());
        // A refused block must not keep a reference, or its count could never return to zero.
        EXPECT_EQ(database.getResFile()->getStreamedBlockReferences(
                      database.getGeometry(0).ref(dbrecord::kGeometryRecord)),
                  0);
    }
}

} // namespace
