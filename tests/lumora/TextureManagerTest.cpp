/*
 * Exercises how the texture manager names and numbers textures, lets them go, swaps in proxies for
 * binding and reloads them from their source files. Most tests take the manager from a recording
 * driver and follow intrusive handles: when the last outside handle goes, the manager must give
 * the texture up, and a shared counter shows whether it was really destroyed. The reload tests run
 * a device instead and read PNG files that they first write into its bundle directory. Statement
 * order matters throughout, because a handle that ends early frees a name and an id.
 */
#include "lumora/video/TextureManager.h"

#include "TextureLoadingFixture.h"

#include "lumora/device/TwfDevice.h"
#include "lumora/video/ITextureDataInfo.h"
#include "lumora/video/IVideoDriver.h"
#include "support/AppFixture.h"
#include "support/CapturingLogger.h"
#include "support/EngineDoubles.h"
#include "support/MemoryTextureData.h"
#include "support/PngWriter.h"
#include "support/RecordingVideoDriver.h"
#include "support/TestApp.h"
#include "support/TestTexturePolicy.h"
#include "twf/core/Globals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace {

using namespace lumora;
using namespace lumora::video;
using testsupport::TextureDouble;

// Counts its destructions.
class CountedTexture : public TextureDouble {
public:
    // The counter is kept by reference and written in the destructor, so it has to be alive
    // whenever a texture dies. describe() can be called here because it is static: the base is not
    // built yet.
    CountedTexture(const char* name, IVideoDriver* driver, int& destroyed)
        : TextureDouble(name, describe(), driver), destroyed_(destroyed) {}
    ~CountedTexture() override { ++destroyed_; }

private:
    static STextureDesc describe() {
        STextureDesc desc;
        desc.Width = desc.Height = 2;
        return desc;
    }
    int& destroyed_;
};

// Gives each test its own driver, manager and counter, so ids start at 0 and names are free again.
class TextureManagerTest : public ::testing::Test {
protected:
    // Drops leave at once only on the frame thread: whatever globals earlier tests in this program left,
    // the test's thread is it.
    TextureManagerTest() {
        // Without globals there is no frame thread to name, hence the null check.
        if (twf::Globals* globals = twf::Globals::getInstance()) globals->setMainThread(pthread_self());
    }

    testsupport::RecordingVideoDriver driver;
    // Has to come after the driver: members are initialised in declaration order, and this
    // reference is taken from it.
    CTextureManager& manager = driver.getTextureManager();
    int destroyed = 0;

    // The returned handle is what keeps the texture registered. If a caller discards it, the
    // texture leaves the manager at the end of that statement.
    boost::intrusive_ptr<ITexture> registered(const char* name) {
        boost::intrusive_ptr<ITexture> texture(new CountedTexture(name, &driver, destroyed));
        manager.registerTexture(texture, EPF_R8G8B8A8, ETL_LINEAR, nullptr);
        return texture;
    }
};

TEST_F(TextureManagerTest, ATextureLeavesWhenOnlyTheManagerHoldsIt) {
    boost::intrusive_ptr<ITexture> texture = registered("leaf");
    // 0 is an ordinary id, the first one given out; a texture without an id has ITexture::kNoID
    // instead.
    EXPECT_EQ(texture->getID(), 0);
    EXPECT_EQ(manager.getTexture("leaf"), texture);
    EXPECT_FALSE(manager.removeTexture(texture.get())); // still held here
    // No call on the manager is needed: letting go of the last outside handle unregisters and
    // destroys the texture at once, which also frees its name.
    texture.reset();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(manager.getTextureCount(), 0u);
    EXPECT_EQ(manager.getTexture("leaf"), nullptr);
}

TEST_F(TextureManagerTest, AnAlphaTextureFollowsItsTexture) {
    boost::intrusive_ptr<ITexture> colour = registered("colour");
    {
        // This handle ends with the block, after which only the manager and the colour texture
        // hold the alpha texture.
        boost::intrusive_ptr<ITexture> alpha = registered("colour-alpha");
        ASSERT_TRUE(colour->setAlphaTexture(alpha, 3));
    }
    EXPECT_EQ(manager.getTextureCount(), 2u); // the colour texture holds its alpha texture
    colour.reset();
    // One reset takes both: as the colour texture dies it lets go of its alpha texture, which is
    // then held by the manager alone and leaves too.
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(manager.getTextureCount(), 0u);
}

TEST_F(TextureManagerTest, OnlyRegisteredTexturesAreRemoved) {
    boost::intrusive_ptr<ITexture> loose(new TextureDouble("loose", 2, 2));
    EXPECT_FALSE(manager.removeTexture(loose.get()));
    EXPECT_FALSE(manager.removeTexture(nullptr));
    boost::intrusive_ptr<ITexture> kept = registered("kept");
    // Clearing ends the registration and takes the id back, but a texture with an outside handle
    // lives on. It is destroyed once, when that handle goes.
    manager.clear();
    EXPECT_EQ(kept->getID(), ITexture::kNoID);
    EXPECT_EQ(manager.getTextureCount(), 0u);
    kept.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(TextureManagerTest, DefaultTexturesAreOneTexelOfTheirColourPerFace) {
    boost::intrusive_ptr<ITexture> missing = manager.getDefaultTexture(EDT_NOT_FOUND, ETT_CUBE_MAP);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getName(), "lumora::texture-not-found-cube-map");
    // The default texture is made once and then shared, so a second request gives the same object.
    EXPECT_EQ(manager.getDefaultTexture(EDT_NOT_FOUND, ETT_CUBE_MAP), missing);
    EXPECT_EQ(missing->getMinFilter(), ETFT_NEAREST);
    EXPECT_EQ(missing->getMagFilter(), ETFT_NEAREST);
    const uint8_t pink[4] = {255, 0, 128, 255};
    // A cube map has six faces, and each must hold the four bytes of the colour; checking face 0
    // alone would miss unfilled ones.
    for (uint32_t face = 0; face < 6; ++face)
        EXPECT_EQ(std::memcmp(missing->getFaceLevelData(face, 0), pink, 4), 0) << face;

    boost::intrusive_ptr<ITexture> failed = manager.getDefaultTexture(EDT_BIND_FAILED, ETT_2D);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->getName(), "lumora::texture-bind-failed-2d");
    const uint8_t green[4] = {55, 215, 55, 255};
    EXPECT_EQ(std::memcmp(failed->getData(), green, 4), 0);
    // A kind of 2 and the type count itself are both out of range, and give null rather than some
    // default.
    EXPECT_EQ(manager.getDefaultTexture(2, ETT_2D), nullptr);
    EXPECT_EQ(manager.getDefaultTexture(EDT_NOT_FOUND, ETT_COUNT), nullptr);

    video::CNullDriver plain(nullptr, {4, 4});
    EXPECT_EQ(plain.getTextureManager().getDefaultTexture(EDT_NOT_FOUND, ETT_2D),
              nullptr); // makes no textures
}

TEST_F(TextureManagerTest, ATakenNameGivesTheTextureOrAUniqueName) {
    STextureDesc desc;
    desc.Width = desc.Height = 4;
    // The result pairs the texture with whether it was newly made. The last argument decides what
    // a taken name means: true gives back the existing texture, false makes another under a unique
    // name.
    const auto first = manager.addTexture("rock", desc, false);
    EXPECT_TRUE(first.second);
    testsupport::CapturingLogger log;
    const auto reused = manager.addTexture("rock", desc, true);
    EXPECT_EQ(reused, std::make_pair(first.first, false));
    EXPECT_TRUE(log.contains("adding texture rock: name exists already"));
    // Both results are held in variables on purpose: if second were dropped, rockA would be free
    // again and third would get it.
    const auto second = manager.addTexture("rock", desc, false);
    const auto third = manager.addTexture("rock", desc, false);
    EXPECT_EQ(second.first->getName(), "rockA");
    EXPECT_EQ(third.first->getName(), "rockB");
}

TEST_F(TextureManagerTest, UniqueNamesCarryLeftThroughTheirSuffix) {
    STextureDesc desc;
    desc.Width = desc.Height = 1;
    // Holding every handle keeps its name taken. Without this the suffix would never move past the
    // first free one.
    std::vector<boost::intrusive_ptr<ITexture>> held;
    // t, tA ... tZ, tAA ... tAZ.
    for (int i = 0; i < 1 + 26 + 26; ++i)
        held.push_back(manager.addTexture("t", desc, false).first);
    // The index counts the additions: 0 is the plain t, 1 to 26 are tA to tZ, 27 is tAA and 52,
    // the last of the 53, is tAZ.
    EXPECT_EQ(held[1]->getName(), "tA");
    EXPECT_EQ(held[27]->getName(), "tAA");
    EXPECT_EQ(held.back()->getName(), "tAZ");
    EXPECT_EQ(manager.addTexture("t", desc, false).first->getName(), "tBAA");
}

TEST_F(TextureManagerTest, TheLowestFreeIdIsTakenAndNamesAndIdsAreBounded) {
    std::vector<boost::intrusive_ptr<ITexture>> held;
    for (const char* name : {"a", "b", "c", "d", "e"})
        held.push_back(registered(name));
    // The five textures have ids 0 to 4, so this frees id 2. The next registration must take 2 and
    // not 5.
    held[2].reset(); // leaves the manager
    EXPECT_EQ(registered("f")->getID(), 2);

    testsupport::CapturingLogger log;
    STextureDesc desc;
    desc.Width = desc.Height = 1;
    // 1015 characters is the longest name accepted. With one more, addTexture gives a null texture
    // and logs an error.
    const std::string longest(1015, 'n');
    EXPECT_TRUE(manager.addTexture(longest.c_str(), desc, false).second);
    EXPECT_FALSE(manager.addTexture((longest + "n").c_str(), desc, false).first);
    EXPECT_EQ(log.entries.back().level, ELL_ERROR);

    // Ids run from 0 to 65534: the 65,536th texture is refused.
    manager.clear();
    // With the manager emptied as well, ids start over at 0, so the loop can expect texture i to
    // get id i.
    held.clear();
    for (uint32_t i = 0; i < 65535; ++i) {
        // All of them share one name: registerTexture does not refuse a repeated name, so the ids
        // are the only limit reached here.
        held.push_back(new TextureDouble("many", 1, 1));
        ASSERT_EQ(manager.registerTexture(held.back(), EPF_R8G8B8A8, ETL_LINEAR, nullptr), i);
    }
    log.entries.clear();
    boost::intrusive_ptr<ITexture> last(new TextureDouble("last", 1, 1));
    // The refusal shows in the return value, and the texture itself is left without an id.
    EXPECT_EQ(manager.registerTexture(last, EPF_R8G8B8A8, ETL_LINEAR, nullptr), ITexture::kNoID);
    EXPECT_EQ(last->getID(), ITexture::kNoID);
    EXPECT_TRUE(log.contains("adding texture last: no texture id left"));
    manager.clear();
}

TEST_F(TextureManagerTest, ATextureWithoutItsDataBindsItsLoadedProxy) {
    boost::intrusive_ptr<ITexture> full = registered("full");
    boost::intrusive_ptr<TextureDouble> proxy(new TextureDouble("proxy", 1, 1));
    full->setProxy(proxy);
    full->setMagFilter(ETFT_NEAREST);
    // prepareForBinding may replace the handle it is given, so a copy is passed and full keeps
    // naming the original.
    boost::intrusive_ptr<ITexture> handle = full;
    manager.prepareForBinding(handle);
    EXPECT_EQ(handle, full); // no policy: loaded by other means

    // A policy that keeps it reduced: the loaded proxy stands in, with the texture's sampling state.
    full->setPolicy(new testsupport::TestTexturePolicy(&manager, 1));
    proxy->setData(new uint8_t[proxy->getDataSize()](), true, false);
    manager.prepareForBinding(handle);
    EXPECT_EQ(handle, proxy);
    // The filter was set on the full texture only, so finding it here shows that the swap copied
    // the sampling state to the proxy.
    EXPECT_EQ(proxy->getMagFilter(), ETFT_NEAREST);

    // The last call left the handle on the proxy, so it has to be pointed back at the texture
    // first.
    handle = full;
    // The texture still has no client data; the resident mark alone is enough to have it bound
    // itself.
    full->setLoadMarks(ETLM_RESIDENT, 0);
    manager.prepareForBinding(handle);
    EXPECT_EQ(handle, full); // its own data is in
}

TEST_F(TextureManagerTest, DroppingTheLastOutsideHandleFreesTheName) {
    boost::intrusive_ptr<ITexture> texture = registered("dropped");
    boost::intrusive_ptr<ITexture> second = texture;
    // The other handle still holds the texture, so the answer is false, yet the handle passed in
    // is emptied all the same. True comes only with the last outside handle.
    EXPECT_FALSE(manager.dropTexture(second));
    EXPECT_EQ(second, nullptr);
    EXPECT_TRUE(manager.dropTexture(texture));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(manager.getTexture("dropped"), nullptr);
    EXPECT_FALSE(manager.dropTexture(texture)); // empty handle
}

TEST_F(TextureManagerTest, UnusedTexturesLeaveInNameOrderWithTheirAlphaParts) {
    // Textures the release rule did not reach: their last outside reference went without it.
    const auto leaveInManager = [](boost::intrusive_ptr<ITexture>& handle) {
        // detach() gives up the pointer without releasing it, and dropping through the base class
        // lowers the count without the rule that removes a texture only the manager holds. The
        // manager's reference is then the one left.
        static_cast<const IReferenceCounted*>(handle.detach())->drop();
    };
    boost::intrusive_ptr<ITexture> kept = registered("a");
    {
        boost::intrusive_ptr<ITexture> lone = registered("b");
        boost::intrusive_ptr<ITexture> color = registered("c");
        boost::intrusive_ptr<ITexture> alpha = registered("c-alpha");
        ASSERT_TRUE(color->setAlphaTexture(alpha, 1));
        leaveInManager(lone);
        // lone and color are now empty, so the end of the block does nothing more to them. The
        // alpha handle ends normally, while color still holds its texture.
        leaveInManager(color);
    }
    // The result can be ignored because the manager's own slot holds the default texture. It makes
    // the count 5, with a, b, c and c-alpha.
    manager.getDefaultTexture(EDT_NOT_FOUND, ETT_2D);
    EXPECT_EQ(manager.getTextureCount(), 5u);
    // b, then c with its alpha part (2); the default texture leaves when its slot lets go of it.
    EXPECT_EQ(manager.removeUnusedTextures(), 3u);
    EXPECT_EQ(manager.getTextureCount(), 1u);
    EXPECT_EQ(manager.getTexture("a"), kept);
    // Four textures have left, but the default one is not a CountedTexture, so the counter stops
    // at 3.
    EXPECT_EQ(destroyed, 3);
}

TEST_F(TextureManagerTest, TrackedAndAllTexturesGiveUpTheirGpuCopies) {
    STextureDesc desc;
    desc.Width = desc.Height = 2;
    // Track puts a texture on the manager's list of tracked ones as it is added. The same
    // description is reused with the flag off for the second texture.
    desc.Track = true;
    auto tracked = manager.addTexture("tracked", desc, false);
    desc.Track = false;
    const auto plain = manager.addTexture("plain", desc, false);
    for (const auto& added : {tracked, plain}) {
        ASSERT_TRUE(added.second);
        // With their client copies kept, both can be drawn again once their GPU copies are gone.
        added.first->setData(new uint8_t[added.first->getDataSize()](), true, false);
        ASSERT_TRUE(added.first->upload(ETBF_STAMP_USE));
        EXPECT_TRUE(added.first->hasLoadMark(ETLM_RESIDENT));
    }
    const auto calls = [](const auto& added) {
        // The cast relies on the recording driver making its textures as TextureDouble, whose
        // calls list records what the driver side was asked to do.
        return static_cast<TextureDouble*>(added.first.get())->calls;
    };
    manager.unloadTrackedTextures();
    EXPECT_EQ(calls(tracked), (std::vector<std::string>{"bind", "unbind"}));
    EXPECT_EQ(calls(plain), (std::vector<std::string>{"bind"}));
    EXPECT_FALSE(tracked.first->hasLoadMark(ETLM_RESIDENT));

    manager.unloadAllTextures();
    EXPECT_EQ(calls(plain), (std::vector<std::string>{"bind", "unbind"}));
    EXPECT_EQ(calls(tracked), (std::vector<std::string>{"bind", "unbind"})); // had nothing left to give
    // Unloading gives up GPU copies only; both textures stay registered.
    EXPECT_EQ(manager.getTextureCount(), 2u);

    // Removing a tracked texture takes it off the list.
    boost::intrusive_ptr<ITexture> handle = std::move(tracked.first);
    // The handle was moved, not copied, out of the pair, so it is the single outside reference.
    // With a copy there would be two, and the drop would return false.
    EXPECT_TRUE(manager.dropTexture(handle));
    manager.unloadTrackedTextures(); // would touch the freed texture if it were still listed
}

TEST_F(TextureManagerTest, EvictionDropsTheDataAndTheMarks) {
    boost::intrusive_ptr<ITexture> texture = registered("evicted");
    texture->setData(new uint8_t[texture->getDataSize()](), true, false);
    ASSERT_TRUE(texture->upload(ETBF_STAMP_USE));
    // Set by hand, so that the test can see eviction clear a pending mark along with the resident
    // one.
    texture->setLoadMarks(ETLM_TASK_PENDING, 0);
    manager.evictTexture(texture.get());
    EXPECT_FALSE(texture->hasData());
    EXPECT_FALSE(texture->hasLoadMark(ETLM_TASK_PENDING));
    EXPECT_FALSE(texture->hasLoadMark(ETLM_RESIDENT));
}

// Counts the selectors destroyed.
struct CountedSelector : CSingleTexturePolicySelector {
    // The parameter hides the member of the same name: in deleted(deleted) the outer one is the
    // member and the inner one the caller's counter.
    CountedSelector(int& deleted) : CSingleTexturePolicySelector(nullptr), deleted(deleted) {}
    ~CountedSelector() override { ++deleted; }
    int& deleted;
};

TEST(TextureManagerSelectorTest, TheManagerOwnsItsSelector) {
    // Declared outside the block because the last selector dies with the driver, and its
    // destructor still writes here.
    int deleted = 0;
    {
        testsupport::RecordingVideoDriver driver;
        CTextureManager& manager = driver.getTextureManager();
        auto* initial = dynamic_cast<CSingleTexturePolicySelector*>(manager.getTexturePolicySelector());
        ASSERT_NE(initial, nullptr);
        // 64u << 20 is 67,108,864 bytes, or 64 MiB.
        EXPECT_EQ(initial->getPolicy()->getBudgetBytes(), 64u << 20);
        // Replaces the initial selector, which does not count. The next call destroys this one,
        // giving 1, and the end of the driver destroys the second, giving 2.
        manager.setTexturePolicySelector(new CountedSelector(deleted));
        manager.setTexturePolicySelector(new CountedSelector(deleted));
        EXPECT_EQ(deleted, 1);
    }
    EXPECT_EQ(deleted, 2);
}

// Reloading reads the texture's source file through the device's file system.
class TextureReloadTest : public textureloading::TextureLoadingTest {};

TEST_F(TextureReloadTest, MappingReloadsTheSourceFile) {
    ASSERT_NE(device_, nullptr);
    IVideoDriver* driver = device_->getVideoDriver();
    const std::string path = environment_->bundlePath() + "/reload.png";
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything reads it. Its rows are 0, 10, 20 and 100, 110, 120.
    std::ofstream(path, std::ios::binary) << testsupport::encodePng(
        testsupport::makeGreyPng(3, 2, [](uint32_t x, uint32_t y) { return 10 * x + 100 * y; }));
    device_->run();
    device_->run();

    STextureDesc desc;
    desc.PixelFormat = EPF_R8G8B8;
    desc.Width = 3;
    desc.Height = 2;
    boost::intrusive_ptr<TextureDouble> texture(new TextureDouble("reload", desc, driver));
    // Two frames were run before the texture was made, and a new texture starts from the current
    // stamp.
    EXPECT_EQ(texture->getLastBindStamp(), 2u);
    texture->setSourceFile(path.c_str(), 0, -1);
    driver->getTextureManager().setOptions(driver->getTextureManager().getOptions() | ETMO_RELOAD_ON_MAP);
    const auto* pixels = static_cast<const uint8_t*>(texture->map(ETA_READ, 0, 0));
    ASSERT_NE(pixels, nullptr);
    // The step to the second row comes from the pitch, not from 3 texels * 3 bytes = 9, so padding
    // at a row's end does not matter. Each grey value appears three times, once per channel.
    const uint8_t* second = pixels + texture->getLevelPitch(0);
    EXPECT_EQ(std::vector<uint8_t>(second, second + 9),
              (std::vector<uint8_t>{100, 100, 100, 110, 110, 110, 120, 120, 120}));
    texture->unmap();

    // A bound texture marked for reload reads its source again before the driver takes its data.
    boost::intrusive_ptr<TextureDouble> pending(new TextureDouble("pending", desc, driver));
    pending->setSourceFile(path.c_str(), 0, -1);
    // Without the reload mark, binding leaves the client data empty even though a source file is
    // set.
    ASSERT_TRUE(pending->bind(0, 0));
    EXPECT_EQ(pending->getData(), nullptr);
    pending->markReloadPending();
    ASSERT_TRUE(pending->bind(0, 0));
    ASSERT_NE(pending->getData(), nullptr);
    EXPECT_EQ(static_cast<const uint8_t*>(pending->getData())[pending->getLevelPitch(0)], 100);
    // The reload clears its mark, so later binds do not read the file again.
    EXPECT_EQ(pending->getDirtyBits() & ETD_RELOAD_PENDING, 0);
    EXPECT_EQ(pending->calls, (std::vector<std::string>{"bind", "bind"}));

    testsupport::CapturingLogger log;
    // The default description does not match the 3 x 2 image, so the reload must fail and log the
    // path.
    boost::intrusive_ptr<TextureDouble> mismatched(new TextureDouble("mismatched", STextureDesc{}, driver));
    mismatched->setSourceFile(path.c_str(), 0, -1);
    EXPECT_FALSE(driver->getTextureManager().reloadTextureData(mismatched.get()));
    EXPECT_TRUE(log.contains("loading " + path + ": failed to load data"));
}

TEST_F(TextureReloadTest, ReadingTextureDataNeverReloadsNorWritesTheOptions) {
    ASSERT_NE(device_, nullptr);
    IVideoDriver* driver = device_->getVideoDriver();
    // A source of another size: a reload of it would fail, and say so.
    const std::string path = environment_->bundlePath() + "/stale.png";
    std::ofstream(path, std::ios::binary) << testsupport::encodePng(
        testsupport::makeGreyPng(3, 2, [](uint32_t x, uint32_t y) { return x + y; }));
    device_->run();
    CTextureManager& manager = driver->getTextureManager();
    manager.setOptions(manager.getOptions() | ETMO_RELOAD_ON_MAP);
    // Taken after the reload option is added, to show that reading leaves the options as they
    // were.
    const uint32_t options = manager.getOptions();
    STextureDesc desc;
    desc.Width = desc.Height = 4;
    // The 4 x 4 texture needs 64 bytes. The first source fills it and the second, at 40 bytes,
    // falls short, so only the first read succeeds.
    for (const uint32_t bytes : {64u, 40u}) {
        SCOPED_TRACE(bytes);
        boost::intrusive_ptr<TextureDouble> texture(new TextureDouble("loaded", desc, driver));
        texture->setSourceFile(path.c_str(), 0, -1);
        testsupport::MemoryTextureData data(std::vector<uint8_t>(bytes, 0x5A));
        const boost::intrusive_ptr<io::IReadFile> file = data.open("loaded.tga");
        testsupport::CapturingLogger log;
        EXPECT_EQ(readTextureData(file.get(), data, desc, texture.get()), bytes == 64u);
        EXPECT_EQ(manager.getOptions(), options);
        // The source file is 3 x 2 and the texture 4 x 4, so a reload would have left this
        // message.
        EXPECT_FALSE(log.contains("loading " + path + ": failed to load data"));
    }
}

} // namespace
