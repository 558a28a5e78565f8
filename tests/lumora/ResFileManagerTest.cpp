/*
 * Checks how the manager shares, keeps and frees loaded files, with images built in memory and
 * written to the test's folder. The map keeps one file per normalized path, and unload answers by
 * who else holds it. A file may name an external image, which is loaded along with it, is kept
 * alive by it and is the target of references across the two address halves. The later tests cover
 * relative names and what happens to buffers attached to a file that is freed.
 */
#include "ModelFileFixture.h"
#include "bdae/DatabaseWriter.h"
#include "lumora/collada/ResFileFormat.h"
#include "lumora/scene/MeshBuffer.h"
#include "lumora/scene/MeshRecords.h"
#include "lumora/video/IVideoDriver.h"
#include "support/ClientMemoryBuffer.h"

#include <atomic>
#include <thread>

namespace {

using namespace lumora;
using namespace lumora::collada;
using lumoratest::ModelFileTest;

// Offset of a root word the database leaves unused; the referrer images keep their cross reference
// there.
constexpr uint32_t kResFileManagerSpareWord = 0x14;

// A database with one animation. Its id, read back as text(0) of the animation, shows that a file
// still works, and the threading test looks up the value applier belonging to it.
bdae::SDatabaseSource withAnimation() {
    bdae::SDatabaseSource source;
    bdae::SAnimationSource animation;
    animation.id = "move";
    animation.target = "node";
    animation.kind = 1;
    source.animations.push_back(animation);
    return source;
}

class ResFileManagerTest : public ModelFileTest {};

TEST_F(ResFileManagerTest, NamesOfOnePathShareOneFile) {
    sandbox_.makeDirectory("bundle/models");
    writeModel("models/model.bdae", bdae::databaseImage(withAnimation()));
    boost::intrusive_ptr<CResFile> first = manager().load("models/model.bdae");
    ASSERT_NE(first, nullptr);
    // Different spellings collapse to one key: "models/../models/./model.bdae" and
    // "models//model.bdae" both end up at models/model.bdae, so the count stays at 1.
    EXPECT_EQ(manager().load("models/../models/./model.bdae"), first);
    EXPECT_EQ(manager().get("models//model.bdae"), first);
    EXPECT_EQ(manager().getFileCount(), 1u);
}

TEST_F(ResFileManagerTest, UnloadAnswersByWhoHoldsTheFile) {
    writeModel("model.bdae", bdae::databaseImage(withAnimation()));
    EXPECT_EQ(manager().unload("model.bdae", false), ERFU_NOT_LOADED);
    {
        const CColladaDatabase database("model.bdae");
        ASSERT_TRUE(database);
        // The database object holds a handle of its own, so an unforced unload must leave the map
        // untouched and say so.
        EXPECT_EQ(manager().unload("model.bdae", false), ERFU_IN_USE);
        EXPECT_EQ(manager().getFileCount(), 1u);
    }
    // The last handle besides the map took it out.
    EXPECT_EQ(manager().getFileCount(), 0u);

    CColladaDatabase user("model.bdae");
    const CResFile* old = user.getResFile();
    // Forcing removes the map's entry but not the file, which lives on as long as the user's
    // handle does.
    EXPECT_EQ(manager().unload("model.bdae", true), ERFU_FORCED);
    EXPECT_EQ(manager().getFileCount(), 0u);
    EXPECT_STREQ(user.getAnimation(0).text(0), "move"); // its user keeps a working file
    boost::intrusive_ptr<CResFile> reloaded = manager().load("model.bdae");
    // The user still holds the old file, so its memory cannot have been reused and different
    // addresses do prove a second load.
    EXPECT_NE(reloaded.get(), old);
    // Dropping a plain pointer leaves the file in the map, unlike the end of a database object
    // above, so the unload that follows finds it there and held by nobody else.
    reloaded = nullptr;
    EXPECT_EQ(manager().unload("model.bdae", false), ERFU_UNLOADED);
}

TEST_F(ResFileManagerTest, AMissingFileIsLoggedAndNotStored) {
    EXPECT_EQ(manager().load("missing.bdae"), nullptr);
    // A missing file is a warning, while a damaged one is an error; the path is logged along with
    // the message.
    EXPECT_TRUE(logged(ELL_WARNING, "File not found: "));
    EXPECT_TRUE(logged(ELL_WARNING, "missing.bdae"));
    EXPECT_EQ(manager().getFileCount(), 0u);
    EXPECT_FALSE(CColladaDatabase("missing.bdae"));
}

TEST_F(ResFileManagerTest, TwoThreadsLoadingOneNameGetOneBoundFile) {
    writeModel("shared.bdae", bdae::databaseImage(withAnimation()));
    // Repeated because a single round may not make the two loads overlap.
    for (int round = 0; round < 8; ++round) {
        std::atomic<int> ready{0};
        boost::intrusive_ptr<CResFile> results[2];
        bool bound[2] = {false, false};
        auto loadIt = [&](int which) {
            // A start gate: each thread counts itself in and spins until both have arrived, so the
            // two loads begin as close together as possible.
            ++ready;
            while (ready.load() < 2) {
            }
            results[which] = manager().load("shared.bdae");
            // Whoever gets the file gets it bound: the applier is in place already.
            bound[which] = results[which] && results[which]->getValueApplier(0) != nullptr &&
                           CColladaDatabase(results[which]).getRoot().i32(0x10) == 1;
        };
        std::thread a(loadIt, 0);
        std::thread b(loadIt, 1);
        // Both joins come before any ASSERT, which would return from the test and destroy threads
        // still joinable, ending the process. They also make it valid to read the slots the
        // threads wrote without a lock.
        a.join();
        b.join();
        ASSERT_NE(results[0], nullptr);
        EXPECT_EQ(results[0], results[1]);
        EXPECT_TRUE(bound[0] && bound[1]);
        // With both handles gone only the map holds the file, so the unforced unload succeeds and
        // the next round races on a fresh load.
        results[0] = results[1] = nullptr;
        EXPECT_EQ(manager().unload("shared.bdae", false), ERFU_UNLOADED);
    }
}

// An image of the upper half holding a text that another image references across.
struct SSharedImage {
    std::string bytes;
    uint32_t textReference = 0;
};

// Returns the image's bytes together with the value another image must store to reach the text.
// That value is asked for after finish and lies in the upper half, because the image is built at
// kHighBase.
SSharedImage sharedImage(const std::string& text) {
    bdae::CImageWriter image(resimage::kHighBase);
    image.reserve(8);
    const bdae::SPlace place = image.addText(text);
    SSharedImage shared;
    shared.bytes = image.finish();
    shared.textReference = image.referenceOf(place);
    return shared;
}

// An otherwise empty database in the lower half. The cross reference is written raw because its
// target is not part of this writer's image; passing 0 leaves a file tied to the other one by name
// alone.
std::string referrerImage(uint32_t crossReference, const std::string& externalFile) {
    bdae::CImageWriter image;
    const bdae::SPlace root = bdae::writeDatabase(image, bdae::SDatabaseSource());
    image.setRawReference(root + kResFileManagerSpareWord, crossReference);
    image.setExternalFile(externalFile);
    return image.finish();
}

TEST_F(ResFileManagerTest, AnExternalImageLoadsFirstAndOutlivesAForcedUnload) {
    const SSharedImage shared = sharedImage("shared text");
    writeModel("shared.bdae", shared.bytes);
    writeModel("referrer.bdae", referrerImage(shared.textReference, "shared.bdae"));

    boost::intrusive_ptr<CResFile> referrer = manager().load("referrer.bdae");
    ASSERT_NE(referrer, nullptr);
    // One load call, two entries: the external named in the image was loaded along with it.
    EXPECT_EQ(manager().getFileCount(), 2u);
    // Index 1 is the upper half, where the shared image was built; the record that the reference
    // yields must belong to this same file.
    const CResFile* external = referrer->getCrossTarget(1);
    ASSERT_NE(external, nullptr);
    EXPECT_EQ(referrer->getExternals().size(), 1u);
    const SResRecord text = referrer->getRoot().ref(kResFileManagerSpareWord);
    EXPECT_EQ(text.getFile(), external);
    EXPECT_STREQ(reinterpret_cast<const char*>(text.getAddress()), "shared text");

    EXPECT_EQ(manager().unload("shared.bdae", true), ERFU_FORCED);
    EXPECT_EQ(manager().getFileCount(), 1u);
    // Still the same bytes: the referrer keeps the image it resolves into.
    EXPECT_STREQ(referrer->getRoot().text(kResFileManagerSpareWord), "shared text");
}

TEST_F(ResFileManagerTest, AFreedImageEmptiesItsHalf) {
    const SSharedImage shared = sharedImage("gone");
    writeModel("shared.bdae", shared.bytes);
    writeModel("referrer.bdae", referrerImage(shared.textReference, ""));
    // The returned handle is a temporary that ends with this statement, so only the map holds the
    // file and the unforced unload can free it.
    ASSERT_NE(manager().load("shared.bdae"), nullptr);
    EXPECT_EQ(manager().unload("shared.bdae", false), ERFU_UNLOADED);
    // The reference is resolved by address half, not by file name. With the shared image freed its
    // half is empty, so the load fails.
    EXPECT_EQ(manager().load("referrer.bdae"), nullptr);
    EXPECT_TRUE(logged(ELL_ERROR, "referrer.bdae: a cross reference into a half without an image"));

    // While the shared image lives, a referrer that names no external file finds it all the same.
    boost::intrusive_ptr<CResFile> kept = manager().load("shared.bdae");
    boost::intrusive_ptr<CResFile> referrer = manager().load("referrer.bdae");
    ASSERT_NE(referrer, nullptr);
    EXPECT_STREQ(referrer->getRoot().text(kResFileManagerSpareWord), "gone");
}

TEST_F(ResFileManagerTest, ACrossReferencePastItsTargetsDataFails) {
    const SSharedImage shared = sharedImage("short");
    writeModel("shared.bdae", shared.bytes);
    // Two targets in the right half but outside the image's data: 16 bytes beyond the end of the
    // file, and the offset table directly behind the header, which is not kept as data.
    const uint32_t pastShared = resimage::kHighBase + static_cast<uint32_t>(shared.bytes.size()) + 16;
    const uint32_t intoSharedTable = resimage::kHighBase + resimage::kHeaderSize;
    for (uint32_t reference : {pastShared, intoSharedTable}) {
        writeModel("referrer.bdae", referrerImage(reference, "shared.bdae"));
        logger_->entries.clear();
        EXPECT_EQ(manager().load("referrer.bdae"), nullptr) << std::hex << reference;
        EXPECT_TRUE(logged(ELL_ERROR, "referrer.bdae: a cross reference past its image's data"));
        // The external it loaded goes with it: the map is as it was.
        EXPECT_EQ(manager().getFileCount(), 0u);
    }
}

TEST_F(ResFileManagerTest, ExternalsHeldElsewhereStayLoaded) {
    writeModel("shared.bdae", sharedImage("kept").bytes);
    writeModel("a.bdae", referrerImage(0, "shared.bdae"));
    writeModel("b.bdae", referrerImage(0, "shared.bdae"));
    boost::intrusive_ptr<CResFile> a = manager().load("a.bdae");
    ASSERT_NE(a, nullptr);
    // This handle is what keeps the shared file in the map when its referrer is unloaded; the
    // count then falls from 2 to 1, not to 0.
    boost::intrusive_ptr<CResFile> third = manager().load("shared.bdae");
    a = nullptr;
    EXPECT_EQ(manager().unload("a.bdae", false), ERFU_UNLOADED);
    EXPECT_EQ(manager().getFileCount(), 1u); // the shared file, held by the test
    // The shared file stays in the map, now held by nothing else. Loading b picks it up, for a
    // count of 2, and unloading b takes both out.
    third = nullptr;

    // Held only by its referrer and the map, the external goes with the referrer.
    boost::intrusive_ptr<CResFile> b = manager().load("b.bdae");
    EXPECT_EQ(manager().getFileCount(), 2u);
    b = nullptr;
    EXPECT_EQ(manager().unload("b.bdae", false), ERFU_UNLOADED);
    EXPECT_EQ(manager().getFileCount(), 0u);
}

TEST_F(ResFileManagerTest, AnImageThatDependsOnItselfIsRefused) {
    writeModel("loop.bdae", referrerImage(0, "loop.bdae"));
    boost::intrusive_ptr<CResFile> file = manager().load("loop.bdae");
    EXPECT_TRUE(logged(ELL_ERROR, "loop.bdae: it depends on itself"));
    // Only the dependency is refused; the file itself still loads, with no externals. A file
    // holding a handle to itself would keep its count above zero and never be freed.
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->getExternals().empty());
}

TEST_F(ResFileManagerTest, LoadRelativeSearchesTheOwnersFolder) {
    sandbox_.makeDirectory("bundle/models");
    writeModel("models/owner.bdae", bdae::databaseImage(bdae::SDatabaseSource()));
    writeModel("models/part.bdae", bdae::databaseImage(withAnimation()));
    writeModel("bare_owner.bdae", bdae::databaseImage(bdae::SDatabaseSource()));
    const CColladaDatabase owner("models/owner.bdae");
    // The name is looked up in the owner's folder, so "part.bdae" becomes models/part.bdae.
    // Without an owner the same name finds nothing, even though that file is loaded at the time.
    const CColladaDatabase part(owner, "part.bdae", nullptr);
    ASSERT_TRUE(part);
    EXPECT_STREQ(part.getAnimation(0).text(0), "move");
    EXPECT_FALSE(manager().load("part.bdae")); // the folder is not searched any more
    // An owner without a folder loads the name as it is.
    const CColladaDatabase bareOwner("bare_owner.bdae");
    EXPECT_TRUE(CColladaDatabase(bareOwner, "models/part.bdae", nullptr));
    EXPECT_FALSE(CColladaDatabase(bareOwner, "part.bdae", nullptr));
}

TEST_F(ResFileManagerTest, BuffersStillUsedElsewhereLetGoOfTheImage) {
    bdae::SDatabaseSource source;
    source.geometries = {{"mesh", 0, 2, {}}};
    bdae::SControllerSource skin;
    skin.kind = dbrecord::ECK_SKIN;
    skin.id = "skin";
    source.controllers = {skin};
    writeModel("buffers.bdae", bdae::databaseImage(source));
    video::IVideoDriver* driver = device_->getVideoDriver();
    // Static, so the array outlives every buffer that points at it, whatever order the buffers go
    // in.
    static uint8_t vertices[64] = {};
    // The stated return type turns the new object into a counted handle at once; without it the
    // lambda would hand out a bare pointer.
    const auto makeBuffer = [driver]() -> boost::intrusive_ptr<video::IBuffer> {
        return new testsupport::ClientMemoryBuffer(driver, video::EBT_VERTEX, video::EBU_STATIC, 64, vertices,
                                                   false);
    };
    boost::intrusive_ptr<video::IBuffer> meshBuffer = makeBuffer();
    meshBuffer->bind(video::EBBF_DRAW, 0); // uploaded: its storage stays
    boost::intrusive_ptr<video::IBuffer> partBuffer = makeBuffer();
    boost::intrusive_ptr<video::IBuffer> partSecond = makeBuffer();
    boost::intrusive_ptr<video::IBuffer> skinBuffer = makeBuffer();
    ASSERT_NE(meshBuffer, nullptr);
    {
        const CColladaDatabase database("buffers.bdae");
        ASSERT_TRUE(database);
        // A bare pointer adds no reference, so the database object stays the only holder and the
        // end of this block frees the file.
        CResFile* file = database.getResFile();
        const SResRecord mesh = database.getGeometry(0).ref(dbrecord::kGeometryRecord);
        const SResRecord part = SResList::of(mesh, meshrecord::kPrimitives, meshrecord::kPrimitiveSize)[0];
        ASSERT_TRUE(part);
        // Buffers are attached by place: the key is the word inside the image's record, and
        // getBuffer finds the buffer again through the same place.
        file->setBuffer(mesh.at(meshrecord::kVertexBuffer), meshBuffer);
        file->setBuffer(part.at(meshrecord::kIndexBuffer), partBuffer);
        // The primitive's cached mesh buffer holds the second buffer.
        video::CPrimitiveStream primitives;
        primitives.indexBuffer = partSecond;
        scene::CMeshBuffer* cached = new scene::CMeshBuffer(nullptr, primitives);
        // The slot stores a bare pointer, so the reference has to be taken by hand. It is given up
        // when the file goes, which the count of 1 on partSecond confirms at the end.
        cached->grab();
        file->getMeshBufferSlot(part.at(meshrecord::kMeshBuffer)).store(cached);
        file->setBuffer(database.getController(0).ref(dbrecord::kControllerData).at(dbrecord::kSkinBuffer),
                        skinBuffer);
        EXPECT_EQ(file->getBuffer(mesh.at(meshrecord::kVertexBuffer)), meshBuffer.get());
        skinBuffer = nullptr; // only the file holds it now
    }
    EXPECT_EQ(manager().getFileCount(), 0u);
    // None points into the image's data any more; an uploaded one keeps its size, one never uploaded
    // drops its data; the cached mesh buffer goes first and lets its buffer go as it is.
    EXPECT_EQ(meshBuffer->getReferenceCount(), 1);
    // Compare the three outcomes: the uploaded buffer keeps its 64 bytes in the GPU object,
    // partBuffer falls to null data and size 0, and partSecond still points at the array because
    // the file never held it directly.
    EXPECT_NE(meshBuffer->getClientData(), vertices);
    EXPECT_EQ(meshBuffer->getSize(), 64u);
    EXPECT_TRUE(meshBuffer->hasGpuObject());
    EXPECT_EQ(partBuffer->getReferenceCount(), 1);
    EXPECT_EQ(partBuffer->getClientData(), nullptr);
    EXPECT_EQ(partBuffer->getSize(), 0u);
    EXPECT_EQ(partSecond->getClientData(), vertices);
    EXPECT_EQ(partSecond->getReferenceCount(), 1);
}

} // namespace
