/*
 * Builds one item per category against the audio of a loaded game and checks that constructing it
 * registers a looping sound only where the category calls for one, and that releasing it removes
 * the registration.
 */
#include "support/game/GameFrameFixture.h"

#include "core/audio/GameAudio.h"
#include "game/data/items/ItemInstance.h"
#include "game/data/items/ItemTemplate.h"

#include <gtest/gtest.h>

namespace {

// Items of a loaded game register their looping sound with the game's audio; need items do not.
class ItemLoopingSoundTest : public gametest::GameFrameFixture {
protected:
    void SetUp() override {
        GameFrameFixture::SetUp();
        loadWithDoubles();
    }

    std::shared_ptr<ItemTemplate> itemOf(int32_t category) {
        std::shared_ptr<ItemTemplate> made = ItemTemplate::Create("item");
        made->SetCategory(category);
        // Every category gets the sound name, so the category alone decides the outcome.
        made->AddSoundName(ItemInstance::kLoopingSoundKey, "EVT_HOUSE_LOOP");
        return made;
    }
};

TEST_F(ItemLoopingSoundTest, OnlyHabitatsCoinMakersAndDecorationsLoop) {
    ASSERT_EQ(game_, Game::GetInstance());
    GameAudio* audio = game_->GetGameAudio();
    ASSERT_NE(nullptr, audio);
    const struct {
        int32_t category;
        bool loops;
    } cases[] = {{IC_HABITAT, true},
                 {IC_COIN_MAKER, true},
                 {IC_DECORATION, true},
                 {IC_NEED_ITEM, false},
                 {IC_NONE, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        // Counts are compared with this starting value, since the loaded game may have registered
        // sounds of its own.
        const size_t before = audio->GetRegisteredCount();
        {
            // The end of this block drops the item's reference, so the last check sees the state
            // after its destruction.
            boost::intrusive_ptr<ItemInstance> item = new ItemInstance(itemOf(c.category));
            EXPECT_EQ(c.loops, audio->IsRegistered(item.get()));
            EXPECT_EQ(before + (c.loops ? 1 : 0), audio->GetRegisteredCount());
        }
        EXPECT_EQ(before, audio->GetRegisteredCount()) << "a gone item leaves no sound behind";
    }
}

} // namespace
