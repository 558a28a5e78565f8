/*
 * These tests cover how the Flash host finds pictures for the player, counts the texture
 * references it keeps, and registers itself as the player's process-wide host. The fixture names
 * two fallback folders with different scales, so the size reported for a picture tells which
 * folder it came from. Test pictures are small TGA files written into the bundle folder. The
 * remaining tests need no driver: they check who is the registered host after a shutdown, and the
 * glyph cache chosen for a window size.
 */
#include "support/game/ConstantsScope.h"

#include "engine/ui/FlashHost.h"
#include "lumora/TextureLoadingFixture.h"
#include "lumora/video/ITexture.h"
#include "plume/base/HostInterface.h"
#include "plume/player/StandardMembers.h"
#include "support/TgaWriter.h"

#include <filesystem>

namespace {

using gametest::ConstantsScope;

std::string tga(uint16_t width, uint16_t height) {
    testsupport::TgaFile file;
    file.width = width;
    file.height = height;
    // Three bytes per pixel, all alike, because the tests look at sizes only.
    file.pixels = std::string(size_t(width) * height * 3, '\x40');
    file.footer = true; // the loader knows a TGA by its footer
    return testsupport::encodeTga(file);
}

class FlashHostTest : public textureloading::TextureLoadingTest {
protected:
    FlashHostTest() {
        constants_.setString(ConstantId::AltPictureFolder, "hd");
        constants_.setFloat(ConstantId::AltPictureScale, 2.0f);
        constants_.setString(ConstantId::FallbackPictureFolder, "sd");
        constants_.setFloat(ConstantId::FallbackPictureScale, 1.5f);
        for (const char* folder : {"hd", "sd"})
            std::filesystem::create_directories(environment_->bundlePath() + "/" + folder);
        driver_->grab(); // the fixture owns the driver; the player's references must not free it
        host_.InitFlashPlayer(nullptr, driver_.get());
    }
    // The host is shut down here, while the driver and environment of the base fixture still
    // exist; base classes are destroyed after this body.
    ~FlashHostTest() override {
        host_.Shutdown();
        plume::buildStandardMembers(); // other suites read the table without building it
    }

    // Drops the reference that findTexture handed to the caller, so what GetKeptTextureCount
    // reports afterwards is what the host itself holds.
    plume::HostInterface::Size find(const char* name, bool* found) {
        plume::HostInterface::Size size;
        lumora::video::ITexture* texture = host_.findTexture(name, &size);
        *found = texture != nullptr;
        if (texture) texture->drop();
        return size;
    }

    ConstantsScope constants_{ConstantId::LoadingSplashPicture};
    FlashHost host_;
};

TEST_F(FlashHostTest, APictureFoundOnlyInTheAlternativeFolderComesScaled) {
    write("hd/only_hd.tga", tga(8, 8));
    bool found = false;
    const plume::HostInterface::Size size = find("only_hd.tga", &found);
    ASSERT_TRUE(found);
    // 8 pixels times the alternative folder's scale of 2 gives 16.
    EXPECT_EQ(size.textureWidth, 16);
    EXPECT_EQ(size.textureHeight, 16);
}

TEST_F(FlashHostTest, APictureFoundDirectlyKeepsItsSize) {
    write("direct.tga", tga(8, 8));
    // A decoy: had this one been chosen, the width would be 2 times 2, so 4 rather than 8.
    write("hd/direct.tga", tga(2, 2));
    bool found = false;
    const plume::HostInterface::Size size = find("direct.tga", &found);
    ASSERT_TRUE(found);
    EXPECT_EQ(size.textureWidth, 8);
}

TEST_F(FlashHostTest, MenuPrefixesAreTriedWithoutThemInEachFolder) {
    write("sd/dot.tga", tga(4, 4));
    write("hd/plain.tga", tga(4, 4));
    bool found = false;
    // Both "menus/" and the dot are taken off before "dot.tga" is found in the last folder, where
    // 4 times 1.5 gives 6. The next picture loses only "menus/" and is found in "hd", giving 4
    // times 2.
    EXPECT_EQ(find("menus/.dot.tga", &found).textureWidth, 6);
    EXPECT_TRUE(found);
    EXPECT_EQ(find("menus/plain.tga", &found).textureWidth, 8);
    EXPECT_TRUE(found);
    find("nowhere.tga", &found);
    EXPECT_FALSE(found);
    // The failed look-up adds nothing to the count.
    EXPECT_EQ(host_.GetKeptTextureCount(), 2u);
}

TEST_F(FlashHostTest, EachLookUpKeepsAReferenceAndOneReleaseDropsThemAll) {
    write("hd/twice.tga", tga(4, 4));
    write("other.tga", tga(4, 4));
    bool found = false;
    find("twice.tga", &found);
    find("twice.tga", &found);
    find("other.tga", &found);
    EXPECT_EQ(host_.GetKeptTextureCount(), 3u);
    // The name is given without folder or extension. It drops both references to the picture
    // looked up twice and leaves the other, so 3 becomes 1.
    host_.ReleaseTextures("twice");
    EXPECT_EQ(host_.GetKeptTextureCount(), 1u);
}

// The player's host is process-wide: a game's host gone, the next game's player finds none rather than
// the freed one, and a host installed by someone else stays.
TEST(FlashHostLifeTest, AHostGoneIsNoLongerThePlayersHost) {
    {
        FlashHost host;
        host.InitFlashPlayer(nullptr, nullptr);
        ASSERT_EQ(plume::getHostInterface(), &host);
        host.Shutdown();
    }
    EXPECT_EQ(plume::getHostInterface(), nullptr);
    FlashHost other;
    // Installed directly, without InitFlashPlayer, to stand for a host set by someone else;
    // destroying the unused host must not clear it.
    plume::setHostInterface(&other);
    { FlashHost unused; }
    EXPECT_EQ(plume::getHostInterface(), &other);
    // The registered host is a local variable, so it is unset before it goes out of scope.
    plume::setHostInterface(nullptr);
    plume::buildStandardMembers(); // other suites read the table without building it
}

TEST(FlashHostGlyphCacheTest, TheCacheFollowsTheLongerSideOfTheWindow) {
    struct Case {
        int32_t width, height, cacheWidth, cacheHeight;
        float scale;
    };
    // The sizes sit on both sides of each step: a longer side of 959 still gets the 512 cache and
    // 960 the 1024 one, 1024 stays there and 1025 moves up to 2048. The 320 by 960 window shows
    // that height counts when it is the longer side.
    const Case cases[] = {
        {480, 320, 512, 512, 0.5f},  {1024, 768, 1024, 512, 1.0f}, {2048, 1536, 2048, 1024, 2.0f},
        {320, 960, 1024, 512, 1.0f}, {959, 100, 512, 512, 0.5f},   {1025, 10, 2048, 1024, 2.0f},
    };
    for (const Case& c : cases) {
        const FlashHost::GlyphCache cache = FlashHost::GlyphCacheForWindow(c.width, c.height);
        EXPECT_EQ(cache.width, c.cacheWidth) << c.width << "x" << c.height;
        EXPECT_EQ(cache.height, c.cacheHeight) << c.width << "x" << c.height;
        EXPECT_EQ(cache.scale, c.scale) << c.width << "x" << c.height;
    }
}

} // namespace
