/*
 * Checks the rules a texture keeps for its own levels, filters, wraps, mapping, binding and alpha
 * texture. Each test builds textures on the fixture's driver, whose capabilities can be switched
 * on, and then compares the resulting state with the expected one. Refusals show up in the
 * captured log, changed state in the dirty bits, and work passed to the driver side in the list of
 * calls. Several tests clear the log or the dirty bits midway, so that later checks see only what
 * follows.
 */
#include "lumora/video/ITexture.h"

#include "lumora/io/CAttributes.h"
#include "lumora/video/IVideoDriver.h"
#include "support/CapturingLogger.h"
#include "support/EngineDoubles.h"
#include "support/RecordingVideoDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;
using Entry = testsupport::CapturingLogger::Entry;
using testsupport::describeTexture;
using testsupport::TextureDouble;

class TextureTest : public ::testing::Test {
protected:
    testsupport::RecordingVideoDriver driver;
    // Built after the driver, so messages from the driver's own construction cannot be among the
    // entries.
    testsupport::CapturingLogger log;

    // The texture is given the address of the fixture's driver, so it must not outlive the test.
    boost::intrusive_ptr<TextureDouble> make(const STextureDesc& desc, const char* name = "t") {
        return new TextureDouble(name, desc, &driver);
    }
    boost::intrusive_ptr<TextureDouble> make2D(uint32_t width, uint32_t height, bool mipmaps) {
        return make(describeTexture(ETT_2D, EPF_R8G8B8A8, width, height, mipmaps));
    }
};

TEST_F(TextureTest, APowerOfTwoTextureGetsItsFullChainAndRepeats) {
    const auto texture = make2D(256, 128, true);
    // The longer side sets the count: 256 halves eight times to reach 1, which makes nine levels.
    // The largest LOD, 8, is the index of the last one.
    EXPECT_EQ(texture->getLevelCount(), 9u);
    EXPECT_EQ(texture->getMinFilter(), ETFT_LINEAR_MIPMAP_NEAREST);
    EXPECT_EQ(texture->getMagFilter(), ETFT_LINEAR);
    for (uint32_t axis = 0; axis < 3; ++axis)
        EXPECT_EQ(texture->getWrap(axis), ETW_REPEAT);
    EXPECT_EQ(texture->getMaxLOD(), 8.0f);
    EXPECT_EQ(texture->getDirtyBits(), ETD_ALL_AT_INITIALIZATION);
    EXPECT_TRUE(log.entries.empty());
    // RGBA8 levels of 256 x 128 down to 1 x 1: 131072 + 32768 + … + 8 + 4 bytes.
    EXPECT_EQ(texture->getLevelSize(0), 131072u);
    EXPECT_EQ(texture->getLevelSize(8), 4u);
    // The shorter side stays at 1 once it gets there, so the last levels are 4 x 2, 2 x 1 and 1 x
    // 1, with 32, 8 and 4 bytes.
    EXPECT_EQ(texture->getFaceSize(), 174764u);
}

TEST_F(TextureTest, NonPowerOfTwoSizesNeedTheDriversCapabilities) {
    // Repeat is tried and refused once per axis, hence three equal entries; each axis then falls
    // back to clamping.
    const std::vector<Entry> refused = {
        {3, "initializing texture t: disabling mipmaps because driver does not support NPOT mipmaps", ""},
        {1, "set wrap mode Repeat failed", ""},
        {1, "set wrap mode Repeat failed", ""},
        {1, "set wrap mode Repeat failed", ""},
    };
    const auto texture = make2D(100, 60, true);
    EXPECT_EQ(texture->getLevelCount(), 1u);
    EXPECT_EQ(texture->getMinFilter(), ETFT_LINEAR);
    EXPECT_EQ(texture->getWrap(0), ETW_CLAMP_TO_EDGE);
    EXPECT_EQ(log.entries, refused);

    // Drops the refusals, so that the last check speaks for the second texture only.
    log.entries.clear();
    driver.setCapability(EVDC_NPOT_MIPMAPS, true);
    driver.setCapability(EVDC_NPOT_WRAP_MODES, true);
    // Levels and wraps are settled as a texture is built, so a new one is needed to show the added
    // capabilities.
    const auto capable = make2D(100, 60, true);
    EXPECT_EQ(capable->getLevelCount(), 7u); // 100, 50, 25, 12, 6, 3, 1
    EXPECT_EQ(capable->getWrap(2), ETW_REPEAT);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(TextureTest, CubeMapFacesStartOnAlignedOffsets) {
    // An L8 face of 1000 x 1 texels is a 1000-byte chain; the faces after the first start 1024 apart.
    auto cube = make(describeTexture(ETT_CUBE_MAP, EPF_L8, 1000, 1, false));
    EXPECT_EQ(cube->getFaceCount(), 6u);
    EXPECT_EQ(cube->getFaceSize(), 1000u);
    // Five faces at 1024 bytes apart and the last one unpadded: 5 * 1024 + 1000 = 6120.
    EXPECT_EQ(cube->getDataSize(), 6120u);
    for (uint32_t axis = 0; axis < 3; ++axis)
        EXPECT_EQ(cube->getWrap(axis), ETW_CLAMP_TO_EDGE);
    uint8_t* data = static_cast<uint8_t*>(cube->map(ETA_WRITE, 0, 0));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(cube->getFaceLevelData(5, 0), data + 5 * 1024);
    cube->unmap();
}

TEST_F(TextureTest, FiltersAndWrapsKeepToWhatTheTextureCanDo) {
    const auto texture = make2D(64, 64, false);
    // A new texture starts with its initial bits set; they are cleared so that each setter's own
    // bit can be seen.
    texture->clearDirtyBits(0xFFFF);
    texture->setMinFilter(ETFT_LINEAR_MIPMAP_LINEAR); // one level: no mipmap filter
    EXPECT_EQ(texture->getMinFilter(), ETFT_LINEAR);
    // The mipmap filter was reduced to plain linear, which was already in use, so nothing counts
    // as changed.
    EXPECT_EQ(texture->getDirtyBits(), 0);
    texture->setMinFilter(ETFT_NEAREST);
    EXPECT_EQ(texture->getMinFilter(), ETFT_NEAREST);
    EXPECT_EQ(texture->getDirtyBits(), ETD_MIN_FILTER);

    texture->setWrap(1, ETW_MIRROR);
    EXPECT_EQ(texture->getWrap(1), ETW_REPEAT);
    EXPECT_EQ(log.entries, (std::vector<Entry>{{1, "set wrap mode Mirror failed", ""}}));
    driver.setCapability(EVDC_MIRRORED_REPEAT, true);
    // The bit of the earlier filter change is still set and would spoil the exact comparison
    // below.
    texture->clearDirtyBits(0xFFFF);
    texture->setWrap(1, ETW_MIRROR);
    EXPECT_EQ(texture->getWrap(1), ETW_MIRROR);
    EXPECT_EQ(texture->getDirtyBits(), 0x0020);
    STextureDesc desc;
    texture->getDescriptor(desc);
    EXPECT_EQ(desc.Width, 64u);
    EXPECT_FALSE(desc.HasMipmaps);
}

TEST_F(TextureTest, OneFaceAndLevelIsMappedAtATime) {
    const auto texture = make2D(8, 8, true);
    void* level1 = texture->map(ETA_WRITE, 0, 1);
    ASSERT_NE(level1, nullptr);
    EXPECT_EQ(texture->map(ETA_WRITE, 0, 2), nullptr);
    // Mapping the same face and level again gives the same pointer and adds to a count, so two
    // unmaps are needed before another level can be mapped.
    EXPECT_EQ(texture->map(ETA_WRITE, 0, 1), level1); // nested
    texture->unmap();
    EXPECT_EQ(texture->map(ETA_WRITE, 0, 2), nullptr); // still mapped once
    texture->unmap();
    EXPECT_NE(texture->map(ETA_WRITE, 0, 2), nullptr);
    texture->unmap();
    EXPECT_TRUE(texture->isLevelDirty(0, 1));
    EXPECT_EQ(texture->map(ETA_WRITE, 1, 0), nullptr); // a 2D texture has one face
    // 8, 4, 2 and 1 texels make levels 0 to 3, so 4 is one past the end.
    EXPECT_EQ(texture->map(ETA_WRITE, 0, 4), nullptr); // and 4 levels
}

// A texture without data whose reload fails: reading gives nothing, writing a zeroed block.
TEST_F(TextureTest, MappingWithoutDataNeverHandsOutUndefinedBytes) {
    driver.getTextureManager().setOptions(driver.getTextureManager().getOptions() | ETMO_RELOAD_ON_MAP);
    const auto texture = make2D(16, 16, false);
    texture->setSourceFile("textures/missing.png", 0, -1);
    // A failed read must also leave no block behind, or a later map would find data that was never
    // loaded.
    EXPECT_EQ(texture->map(ETA_READ, 0, 0), nullptr);
    EXPECT_EQ(texture->getData(), nullptr);
    // Writing does not need the old contents, so it gets a new block that the texture owns. The
    // block is zeroed because the caller may write only part of it.
    const auto* block = static_cast<const uint8_t*>(texture->map(ETA_WRITE, 0, 0));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(std::all_of(block, block + texture->getDataSize(), [](uint8_t byte) { return byte == 0; }));
    EXPECT_EQ(texture->getFlags() & ETF_OWNS_CLIENT_DATA, ETF_OWNS_CLIENT_DATA);
    texture->unmap();
    EXPECT_EQ(driver.getTextureManager().getOptions() & ETMO_KEEP_CLIENT_DATA, 0u); // restored
}

TEST_F(TextureTest, ABoundTextureWithoutDataMapsThroughTheDriver) {
    const auto texture = make2D(4, 4, false);
    ASSERT_TRUE(texture->bind(0, 0));
    // There is no client data, but the texture is bound, so the mapping is passed to the driver
    // side, as the recorded calls show.
    EXPECT_NE(texture->map(ETA_READ_WRITE, 0, 0), nullptr);
    texture->unmap();
    EXPECT_EQ(texture->calls, (std::vector<std::string>{"bind", "map", "unmap"}));
    EXPECT_TRUE(texture->bind(0, 0)); // nothing changed: the driver is not asked again
    EXPECT_EQ(texture->calls.size(), 3u);
}

TEST_F(TextureTest, LevelZeroDataNeedsTheDriverToBuildTheOtherLevels) {
    driver.setCapability(EVDC_MIPMAP_GENERATION, true);
    auto compressed = make(describeTexture(ETT_2D, EPF_COMPRESSED_RGBA_S3TC_DXT5, 64, 64, true), "dxt");
    // The last argument says that only level 0 is filled, although the buffer has room for the
    // whole chain.
    compressed->setData(new uint8_t[compressed->getDataSize()](), true, true);
    EXPECT_EQ(log.entries,
              (std::vector<Entry>{{3,
                                   "texture dxt: disablin mipmaps for texture with level 0 only data "
                                   "because compressed pixel format mipmap generation is not supported",
                                   ""}}));
    // The driver can generate mipmaps, but not for a compressed format, so the chain is cut to one
    // level instead of keeping levels without contents.
    EXPECT_EQ(compressed->getLevelCount(), 1u);
    EXPECT_EQ(compressed->getMinFilter(), ETFT_NEAREST);

    auto plain = make2D(64, 64, true);
    plain->setData(new uint8_t[plain->getDataSize()](), true, true);
    EXPECT_EQ(plain->getLevelCount(), 7u);
    EXPECT_EQ(plain->getFlags() & ETF_CLIENT_LEVEL_0_ONLY, ETF_CLIENT_LEVEL_0_ONLY);
    // Still the one entry from the compressed texture: the plain one keeps its chain without a
    // message.
    EXPECT_EQ(log.entries.size(), 1u);
}

TEST_F(TextureTest, BindingStampsAndCallsTheManagersCallbacks) {
    // Static, so that the lambdas can use it without a capture. It outlives a single run of the
    // test, which is why it is cleared first.
    static std::vector<std::string> seen;
    seen.clear();
    CTextureManager& manager = driver.getTextureManager();
    manager.setCallbacks([](ITexture* t) { seen.push_back("bound " + t->getName()); },
                         [](ITexture* t) { seen.push_back("unbound " + t->getName()); });
    manager.setUseStamp(42);
    const auto texture = make2D(4, 4, false);
    // A bind that fails must not reach the callback, so seen has to stay empty.
    texture->failBind = true;
    EXPECT_FALSE(texture->bind(ETBF_STAMP_USE, 0));
    EXPECT_TRUE(seen.empty());
    texture->failBind = false;
    EXPECT_TRUE(texture->bind(ETBF_STAMP_USE, 0));
    // The stamp is the manager's current one, set to 42 above.
    EXPECT_EQ(texture->getLastUseStamp(), 42u);
    EXPECT_EQ(texture->getFlags() & ETF_IN_USE, ETF_IN_USE);
    texture->unbind(ETBF_STAMP_USE, 0);
    EXPECT_EQ(texture->getFlags() & ETF_IN_USE, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"bound t", "unbound t"}));
    manager.setCallbacks(nullptr, nullptr);
}

TEST_F(TextureTest, AlphaTexturesMustShareTheType) {
    const auto texture = make2D(4, 4, false);
    const auto alpha = make2D(4, 4, false);
    const auto cube = make(describeTexture(ETT_CUBE_MAP, EPF_R8G8B8A8, 4, 4, false));
    EXPECT_EQ(texture->getAlphaChannel(), 3u);
    // Channels run from 0 to 3, so 4 is refused even though the texture types match. The cube map
    // is refused for its type, with a valid channel.
    EXPECT_FALSE(texture->setAlphaTexture(alpha, 4));
    EXPECT_FALSE(texture->setAlphaTexture(cube, 0));
    EXPECT_TRUE(texture->setAlphaTexture(alpha, 1));
    EXPECT_EQ(texture->getAlphaTexture(), alpha.get());
    EXPECT_EQ(texture->getAlphaChannel(), 1u);
    // Null is accepted and removes the alpha texture. The channel passed with it is ignored and
    // goes back to 3.
    EXPECT_TRUE(texture->setAlphaTexture(nullptr, 1));
    EXPECT_EQ(texture->getAlphaChannel(), 3u);
}

TEST_F(TextureTest, TheSamplingStateTravelsThroughAttributes) {
    const auto mipmapped = make2D(32, 32, true);
    boost::intrusive_ptr<io::CAttributes> attributes(new io::CAttributes());
    mipmapped->writeAttributes(attributes.get());
    EXPECT_EQ(attributes->getAttributeAsString("Bind Status"), "not bound");
    EXPECT_EQ(attributes->getAttributeAsInt("Mipmap Count"), 6);
    EXPECT_STREQ(attributes->getAttributeAsEnum("Pixel Format"), "R8G8B8A8");

    const auto single = make2D(32, 32, false);
    single->readSamplingState(attributes.get());
    EXPECT_EQ(single->getMinFilter(), ETFT_LINEAR); // the mipmap filter stays out
    // The LOD limit is taken over as written, 5 for the six levels of the 32 x 32 source, though
    // this texture has one level.
    EXPECT_EQ(single->getMaxLOD(), 5.0f);

    // A recreation keeps the id and the sampling state.
    mipmapped->setMagFilter(ETFT_NEAREST);
    mipmapped->setID(17);
    // A 16 x 16 chain has five levels, with 4 as its last index, but the old state is put back
    // afterwards and the limit stays at 5.
    mipmapped->recreate(describeTexture(ETT_2D, EPF_R8G8B8A8, 16, 16, true));
    EXPECT_EQ(mipmapped->getID(), 17);
    EXPECT_EQ(mipmapped->getMagFilter(), ETFT_NEAREST);
    EXPECT_EQ(mipmapped->getLevelCount(), 5u);
    EXPECT_EQ(mipmapped->getMaxLOD(), 5.0f); // read back from the old state
}

} // namespace
