/*
 * Levels up the sample monster of a loaded game and follows the HUD's level-up message from its
 * appearance to the end of the animation clip. The fixture loads the constants and the game, puts
 * a contract HUD in place of the game's own and picks the monster's template. A touch then starts
 * the level-up and the monster's next update completes it, or refuses to evolve the monster if the
 * currency counter was edited in between.
 */
#include "support/game/ContractHud.h"
#include "support/game/GameFrameFixture.h"
#include "support/game/MemoryEditor.h"

#include "core/constants/ConstantsTable.h"
#include "engine/anim/AnimationKeys.h"
#include "engine/anim/AnimationPlayer.h"
#include "game/behaviors/LevelUpBehaviour.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/economy/PlayerProfile.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/ui/common/MenuQueries.h"
#include "lumora/scene/EmptySceneNode.h"

#include <gtest/gtest.h>

namespace {

constexpr float kFrameMs = 100.0f;
// Bounds the wait for the clip to 100 frames of 100 ms, 10 seconds of animation, so that a clip
// that does not end fails the test instead of hanging it.
constexpr int kMostFrames = 100;

// The sample monster of a loaded game levels up from a baby: its adult model brings the level-up clip.
class LevelUpClipTest : public gametest::GameFrameFixture {
protected:
    void SetUp() override {
        GameFrameFixture::SetUp();
        // The table is shared by the whole process: it is filled before the game loads, and
        // TearDown clears it after the game is gone.
        ConstantsTable::GetInstance().Load();
        loadWithDoubles();
        // The loaded game owns its HUD through a plain pointer, so the old one is deleted before
        // the pointer is overwritten.
        delete game_->hud;
        game_->hud = contractHud_.Make();
        const auto& templates = game_->GetManagers().GetMonsterManager()->templates;
        // The cast passes over entries that are no MonsterTemplate; if several fit, the last one
        // is kept.
        for (const auto& entry : templates)
            if (auto made = std::dynamic_pointer_cast<MonsterTemplate>(entry.second)) drake_ = made;
        ASSERT_TRUE(drake_) << "the sample monster";
    }
    void TearDown() override {
        // The monster may be null here, as TearDown runs even when SetUp stopped at its assertion.
        // Behaviours and monster go before the game they work with.
        if (monster_) monster_->RemoveAllBehaviours();
        monster_.reset();
        GameFrameFixture::TearDown();
        ConstantsTable::GetInstance().Clear();
    }

    // A baby of the sample monster with a level-up, touched: the level-up starts.
    boost::intrusive_ptr<LevelUpBehaviour> TouchBabyWithLevelUp() {
        monster_ = new MonsterInstance(drake_);
        monster_->SetEvolutionLevel(MonsterTemplate::BABY);
        monster_->SetSceneNode(new lumora::scene::CEmptySceneNode(0));
        monster_->LoadModel();
        // The caller's own reference keeps the behaviour alive, so its state can still be read
        // once the monster has let go of it.
        const boost::intrusive_ptr<LevelUpBehaviour> levelUp(new LevelUpBehaviour());
        monster_->AddBehaviour(levelUp);
        // Notifies the listeners directly, without a screen position or a hit test. The behaviour
        // has to be added first to hear the touch.
        monster_->GetTouchListeners().Notify(MonsterTouchedEvent{monster_.get()});
        return levelUp;
    }

    gametest::ContractHud contractHud_; // outlives the Game's HUD
    std::shared_ptr<MonsterTemplate> drake_;
    MonsterInstancePtr monster_;
};

TEST_F(LevelUpClipTest, BelowTheLastLevelTheMessageHidesWhenTheLevelUpClipEnds) {
    // Hidden beforehand, so that the later check on the share panel tells what the level-up did
    // and not how the HUD started.
    game_->GetHud()->SetClipVisible("monster_info.levelUpShare", false);
    const boost::intrusive_ptr<LevelUpBehaviour> levelUp = TouchBabyWithLevelUp();
    ASSERT_EQ(Behaviour::InProgress, levelUp->GetState()) << "the start costs were affordable";
    monster_->Update(0.01f);
    EXPECT_EQ(Behaviour::Finished, levelUp->GetState());
    ASSERT_EQ(uint32_t(MonsterTemplate::ADULT_1), monster_->GetEvolutionLevel());
    const std::shared_ptr<AnimationPlayer> player = monster_->GetAnimationPlayer();
    ASSERT_TRUE(player);
    EXPECT_EQ(ANIM_LEVELUP, player->GetCurrentKey());
    EXPECT_TRUE(IsLevelUpMessageShown());
    EXPECT_FALSE(IsLevelUpShareShown());
    // Only the animation is advanced here and the monster is not updated, so the hiding of the
    // message must come from the clip's end. The condition has just seen the clip playing, which
    // is why the message is checked before the step.
    for (int frame = 0; frame < kMostFrames && player->IsPlayingOnce(); ++frame) {
        EXPECT_TRUE(IsLevelUpMessageShown()) << "while the clip plays";
        player->GetController()->onAnimate(kFrameMs, player->GetController()->getTargetSet());
    }
    // Tells a clip that ended from a loop that ran out of frames.
    EXPECT_FALSE(player->IsPlayingOnce()) << "the clip ended";
    EXPECT_FALSE(IsLevelUpMessageShown());
    EXPECT_EQ("hide", game_->GetHud()->GetClip("monster_info.levelUpMsg").label);
}

// A player whose currency was edited in memory starts the level-up but the monster does not evolve.
TEST_F(LevelUpClipTest, ALevelUpWithAnEditedCurrencyCounterDoesNotEvolve) {
    const boost::intrusive_ptr<LevelUpBehaviour> levelUp = TouchBabyWithLevelUp();
    ASSERT_EQ(Behaviour::InProgress, levelUp->GetState());
    CurrencyAccount& gold = game_->GetPlayerProfile()->softAccount;
    // The edit comes after the level-up has started, so the start costs were judged on the
    // untouched counter and the refusal falls in the update that would complete the level-up.
    ASSERT_TRUE(gametest::EditCounterInMemory(gold, 1000000, gold.GetBalance()));
    monster_->Update(0.01f);
    EXPECT_EQ(uint32_t(MonsterTemplate::BABY), monster_->GetEvolutionLevel());
    EXPECT_FALSE(IsLevelUpMessageShown());
}

} // namespace
