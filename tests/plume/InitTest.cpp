/*
 * Checks the library's life from init to shutdown, and what hangs on it: the host, the player
 * context, the glyph caches and the list of Players. The first init sets the host and the context,
 * and a further one changes nothing until shutdown has run. The fixture shuts the library down
 * after each of its tests, so the next one can init with its own host.
 */
#include "plume/player/Init.h"
#include "plume/base/HostInterface.h"
#include "plume/player/Player.h"
#include "plume/player/PlayerContext.h"
#include "plume/player/StandardMembers.h"
#include "plume/render/RenderHandlerLumora.h"
#include "plume/text/GlyphTextureCache.h"
#include "support/EngineDoubles.h"
#include "support/PlumeRecordingHost.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class PlumeInitTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Some tests have already called shutdown themselves, so a second call in a row has to do
        // no harm.
        plume::shutdown();
        // Other tests of the process read the standard member table without building it.
        plume::buildStandardMembers();
    }
};

TEST_F(PlumeInitTest, ASecondInitKeepsTheFirstHostAndContext) {
    EXPECT_STREQ(plume::getPlatformName(), "IPHONE");
    testsupport::PlumeRecordingHost first, second;
    plume::InitializationParameters params;
    params.host = &first;
    plume::init(params);
    plume::PlayerContext* context = plume::getPlayerContext();
    ASSERT_NE(context, nullptr);
    params.host = &second;
    // The library is running, so the new host in the parameters is ignored.
    plume::init(params);
    EXPECT_EQ(plume::getHostInterface(), &first);
    EXPECT_EQ(plume::getPlayerContext(), context);
    EXPECT_STREQ(plume::getPlatformName(), "IPHONE");
    plume::shutdown();
    EXPECT_EQ(plume::getPlayerContext(), nullptr);
    // The parameters still name the second host; that it is taken now shows that shutdown let go
    // of the first.
    plume::init(params);
    EXPECT_EQ(plume::getHostInterface(), &second) << "after shutdown the library starts again";
}

TEST_F(PlumeInitTest, GlyphCachesExistOnlyForPositiveSizesAndFlushEmptiesThem) {
    testsupport::PlumeRecordingHost host;
    plume::InitializationParameters params;
    params.host = &host;
    params.glyphCacheWidth = 64;
    params.glyphCacheHeight = 64;
    plume::init(params);
    plume::PlayerContext* context = plume::getPlayerContext();
    ASSERT_NE(context->getGlyphCache(), nullptr);
    EXPECT_EQ(context->getBitmapGlyphCache(), nullptr) << "the game's 0 x 0";
    const uint64_t before = context->getGlyphCache()->generation();
    plume::flushGlyphCaches();
    // The test puts no glyph in the cache, so a used count of 0 would not prove a flush by itself;
    // the higher generation does.
    EXPECT_GT(context->getGlyphCache()->generation(), before);
    EXPECT_EQ(context->getGlyphCache()->usedCount(), 0u);
}

// The recording host hands out its textures for the loader's images; the base it overrides hands out
// none and asks for none, so that the engine's texture manager loads the name.
TEST(PlumeHostTest, TheBaseGetTextureLeavesTheNameToTheEngine) {
    testsupport::PlumeRecordingHost host;
    const boost::intrusive_ptr<testsupport::TextureDouble> texture(
        new testsupport::TextureDouble("a.png", 32, 16));
    host.addTexture("a.png", texture.get(), plume::HostInterface::Size{32, 16});
    // Neither number matches the 32 x 16 texture, so a size written by the call would show.
    plume::HostInterface::Size size{7, 9};
    // The qualified name bypasses the virtual call, so the base's version runs on the recording
    // host.
    EXPECT_EQ(host.plume::HostInterface::getTexture("a.png", &size), nullptr);
    EXPECT_TRUE(host.textureRequests.empty()) << "the base looks for no texture of the host";
    EXPECT_EQ(size.width, 7);
    EXPECT_EQ(size.height, 9);
}

} // namespace

namespace {

TEST_F(PlumeInitTest, PlayersJoinTheContextInCreationOrderAndLeaveIt) {
    testsupport::PlumeRecordingHost host;
    plume::InitializationParameters params;
    params.host = &host;
    plume::init(params);
    plume::PlayerContext* context = plume::getPlayerContext();
    // Declarators are initialized from left to right, so the first Player joins the context before
    // the second.
    plume::smart_ptr<plume::Player> first(new plume::Player), second(new plume::Player);
    EXPECT_EQ(first->getContext(), context);
    EXPECT_EQ(context->getPlayers(), (std::vector<plume::Player*>{first.get(), second.get()}));
    // This drops the last reference, and the Player leaves the list as it is destroyed.
    first = nullptr;
    EXPECT_EQ(context->getPlayers(), std::vector<plume::Player*>{second.get()});
    // A Player outlives the library's shutdown with its context.
    plume::shutdown();
    // The context is reached through the Player, because getPlayerContext returns null after
    // shutdown.
    EXPECT_EQ(second->getContext()->getPlayers(), std::vector<plume::Player*>{second.get()});
    second = nullptr;
}

} // namespace
