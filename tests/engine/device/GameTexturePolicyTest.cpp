/*
 * Checks how many mip levels of a texture are kept, judged by its name, the downscale constants
 * and the texture memory in use. The selector turns name and memory into a level, and its single
 * policy remembers the level decided for a texture and subtracts it from the mip chain. The
 * texture manager's bound and unbound callbacks keep the memory count; the tests call them by hand
 * through upload and release. A level is decided when the policy is first asked about a texture,
 * so the order of questions and uploads matters.
 */
#include "engine/device/GameTexturePolicy.h"
#include "engine/device/TexturePolicySelector.h"
#include "lumora/video/TextureManager.h"
#include "support/EngineDoubles.h"
#include "support/EngineScope.h"
#include "support/RecordingVideoDriver.h"
#include "support/game/ConstantsScope.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using lumora::video::ITexture;
using lumora::video::STextureDesc;
using TexturePtr = boost::intrusive_ptr<ITexture>;

constexpr uint32_t kMiB = 1024 * 1024;

class GameTexturePolicyTest : public ::testing::Test {
protected:
    GameTexturePolicyTest() {
        // Character textures drop one level, the others none, and the extra level for memory
        // starts past 20 MiB.
        constants.setInt(ConstantId::TextureDownscaleDefault, 0);
        constants.setInt(ConstantId::TextureDownscaleCharacters, 1);
        constants.setInt(ConstantId::TextureDownscaleHabitats, 0);
        constants.setFloat(ConstantId::TextureMemoryThresholdMiB, 20.0f);
        textures().setTexturePolicySelector(selector);
    }

    lumora::video::CTextureManager& textures() { return driver->getTextureManager(); }
    GameTexturePolicy& policy() { return *selector->GetPolicy(); }

    // A square RGBA8 texture, with its full mip chain when asked.
    TexturePtr make(const std::string& name, uint32_t side, bool mipmaps) {
        STextureDesc desc;
        desc.Width = desc.Height = side;
        desc.HasMipmaps = mipmaps;
        // The name counts as much as the size here, since the level is derived from it.
        return TexturePtr(new testsupport::TextureDouble(name.c_str(), desc, driver.get()));
    }
    // The manager's upload hook, as the driver calls it after an upload.
    void upload(const TexturePtr& texture) { textures().getBoundCallback()(texture.get()); }
    void release(const TexturePtr& texture) { textures().getUnboundCallback()(texture.get()); }

    gametest::ConstantsScope constants{ConstantId::TextureMemoryThresholdMiB};
    testsupport::EngineScope engine;
    boost::intrusive_ptr<testsupport::RecordingVideoDriver> driver{
        new testsupport::RecordingVideoDriver({480, 320})};
    // Initialised from the driver's manager, so it must be declared after driver. The manager gets
    // it in the constructor and the fixture does not delete it.
    TexturePolicySelector* selector = new TexturePolicySelector(driver->getTextureManager());
};

TEST_F(GameTexturePolicyTest, TheSelectorGivesTheOneGamePolicyAndInstallsItsHooks) {
    const TexturePtr texture = make("a", 4, true);
    EXPECT_EQ(selector->choosePolicy(texture.get()).get(), &policy());
    EXPECT_EQ(GameTexturePolicy::GetInstance(), &policy());
    EXPECT_EQ(textures().getBoundCallback(), &GameTexturePolicy::OnTextureCreated);
    EXPECT_EQ(textures().getUnboundCallback(), &GameTexturePolicy::OnTextureDestroyed);
    // The budget of 64 MiB is separate from the threshold constant, which the fixture sets to 20.
    EXPECT_EQ(policy().getBudgetBytes(), 64u * kMiB);
    EXPECT_FALSE(policy().allowsBackgroundLoading(texture.get()));
}

TEST_F(GameTexturePolicyTest, LevelsComeFromTheNameAndTheConstants) {
    constants.setInt(ConstantId::TextureDownscaleDefault, 2);
    constants.setInt(ConstantId::TextureDownscaleHabitats, 3);
    struct Case {
        const char* name;
        int32_t characters;
        int32_t expected;
    };
    // Default is 2 and habitats 3. The character level applies from 0 upwards, so -1 falls back to
    // 2. Names with "_normal" or "_specular" in place of "_diffuse" get the default, whatever the
    // rest of the name says.
    const Case cases[] = {
        {"x_character_diffuse", 1, 1},  {"x_character_diffuse", 0, 0}, // 0 counts for characters
        {"x_character_diffuse", -1, 2}, {"x_Character_diffuse", 1, 2}, // case-sensitive
        {"x_character_normal", 1, 2},   {"habitat_fire_diffuse", 1, 3}, {"habitat_fire_specular", 1, 2},
    };
    for (const Case& c : cases) {
        constants.setInt(ConstantId::TextureDownscaleCharacters, c.characters);
        EXPECT_EQ(TexturePolicySelector::GetLevel(c.name, 0), c.expected) << c.name << " " << c.characters;
    }
    // A habitat level of 0 leaves the default.
    constants.setInt(ConstantId::TextureDownscaleHabitats, 0);
    EXPECT_EQ(TexturePolicySelector::GetLevel("habitat_fire_diffuse", 0), 2);
    // Past the threshold (20 MiB) one level more.
    EXPECT_EQ(TexturePolicySelector::GetLevel("rock", 20 * kMiB), 2);
    // Exactly 20 MiB is not yet past the threshold; a sixteenth of a MiB more takes the level from
    // 2 to 3.
    EXPECT_EQ(TexturePolicySelector::GetLevel("rock", 20 * kMiB + kMiB / 16), 3);
}

TEST_F(GameTexturePolicyTest, ACharacterTextureOfThreeLevelsKeepsTwoAndOneLevelTexturesStay) {
    const TexturePtr character = make("x_character_diffuse", 4, true); // 4, 2, 1
    ASSERT_EQ(character->getLevelCount(), 3u);
    EXPECT_TRUE(policy().loadReducedOnly(character.get()));
    // Three levels minus the character level of 1.
    EXPECT_EQ(policy().getReducedLevelCount(character.get()), 2);

    const TexturePtr single = make("y_character_diffuse", 4, false);
    ASSERT_EQ(single->getLevelCount(), 1u);
    // The name asks for level 1, but a chain of one level has nothing smaller to keep instead.
    EXPECT_FALSE(policy().loadReducedOnly(single.get()));

    const TexturePtr plain = make("rock", 4, true); // default level 0
    EXPECT_FALSE(policy().loadReducedOnly(plain.get()));
    EXPECT_EQ(policy().getReducedLevelCount(plain.get()), 3);
}

TEST_F(GameTexturePolicyTest, AHighLevelStillKeepsOneLevel) {
    constants.setInt(ConstantId::TextureDownscaleDefault, 5);
    const TexturePtr texture = make("rock", 4, true);
    EXPECT_TRUE(policy().loadReducedOnly(texture.get()));
    // 3 - 5 would be negative; the count is held at 1 so that there is still an image to show.
    EXPECT_EQ(policy().getReducedLevelCount(texture.get()), 1);
}

TEST_F(GameTexturePolicyTest, MemoryPastTheThresholdRaisesTheLevelOfNewTexturesOnly) {
    const TexturePtr early = make("x_character_diffuse", 8, true); // 8, 4, 2, 1
    ASSERT_TRUE(policy().loadReducedOnly(early.get()));            // level 1 decided now
    // 16 + 4 + 1 MiB of single-level RGBA8 textures uploaded.
    const TexturePtr big = make("a", 2048, false), middle = make("b", 1024, false),
                     small = make("c", 512, false);
    for (const TexturePtr& texture : {big, middle, small})
        upload(texture);
    upload(small); // an upload again does not count twice
    // At four bytes a pixel, 2048 x 2048 is 16 MiB, 1024 x 1024 is 4 and 512 x 512 is 1. The sum
    // of 21 lies just past the threshold of 20.
    EXPECT_EQ(policy().GetTextureMemory(), 21 * int64_t{kMiB});

    const TexturePtr late = make("z_character_diffuse", 8, true);
    EXPECT_TRUE(policy().loadReducedOnly(late.get()));        // as the loader asks: decided here
    EXPECT_EQ(policy().getReducedLevelCount(late.get()), 2);  // level 2: 4 - 2
    // Had the level been worked out afresh, the memory now in use would give 4 - 2 = 2 here as
    // well.
    EXPECT_EQ(policy().getReducedLevelCount(early.get()), 3); // still level 1

    // Released memory no longer counts; a decided level stays.
    release(big);
    // 21 - 16 = 5 MiB, back under the threshold, so a texture first asked about from now on gets
    // the plain character level again.
    EXPECT_EQ(policy().GetTextureMemory(), 5 * int64_t{kMiB});
    EXPECT_EQ(policy().getReducedLevelCount(late.get()), 2);
    const TexturePtr after = make("w_character_diffuse", 8, true);
    // Asked without loadReducedOnly beforehand, the count decides the level itself: 4 - 1 = 3.
    EXPECT_EQ(policy().getReducedLevelCount(after.get()), 3);
}

TEST_F(GameTexturePolicyTest, ADestroyedTextureNoLongerCountsAndItsLevelIsForgotten) {
    TexturePtr texture = make("x_character_diffuse", 1024, true);
    // This ties the texture to the policy, which has to hear of its destruction; no unbound
    // callback is called in this test.
    texture->setPolicy(&policy()); // as the loader does
    ASSERT_TRUE(policy().loadReducedOnly(texture.get()));
    upload(texture);
    // The full chain counts, not just the top level: 1024 x 1024 x 4 bytes is 4 MiB and the
    // smaller levels add about a third.
    EXPECT_GT(policy().GetTextureMemory(), 4 * int64_t{kMiB});
    // Drops the last reference, so the texture is destroyed here and its bytes must leave the
    // count.
    texture.reset();
    EXPECT_EQ(policy().GetTextureMemory(), 0);
}

TEST_F(GameTexturePolicyTest, HooksWithoutAPolicyDoNothing) {
    const TexturePtr texture = make("a", 64, false);
    // Removing the selector takes its policy with it, so selector and policy() must not be used
    // from here on.
    textures().setTexturePolicySelector(nullptr);
    EXPECT_EQ(GameTexturePolicy::GetInstance(), nullptr);
    // The hooks are static and look the policy up through GetInstance, so they can still be called
    // after it is gone and must then return without touching it.
    GameTexturePolicy::OnTextureCreated(texture.get());
    GameTexturePolicy::OnTextureDestroyed(texture.get());
}

} // namespace
