/*
 * Drives quick-time offers and level-ups on a monster through touches and updates, and checks
 * their states, rewards, goal events and HUD clips. An offer waits for a touch during the time
 * window of its need and finishes within that touch, or is aborted by an update when the window
 * leaves no time. A level-up waits for a touch as well, but the touch only starts it and the next
 * update completes it. The tests hold their own references to the behaviours, so the states can be
 * read after the monster has dropped them.
 */
#include "game/LifeFixture.h"
#include "support/TrackingRecorder.h"

#include "core/events/RequirementIds.h"
#include "game/behaviors/LevelUpBehaviour.h"
#include "game/behaviors/QuickTimeActionBehaviour.h"
#include "game/ui/common/MenuQueries.h"

#include <gtest/gtest.h>

namespace {

class LevelUpQuickTimeTest : public gametest::LifeFixture {
protected:
    void SetUp() override {
        LifeFixture::SetUp();
        // Sets the last level for the share panel's test: from 3 the monster reaches 4 and is
        // done, from 1 or 2 it stays below.
        setInt(ConstantId::MaxEvolutionLevel, 4);
        setFloat(ConstantId::MaxHitpointsMax, 1000.0f);
        setFloat(ConstantId::HitpointsMax, 1000.0f);
    }
    // Calls the monster's touch listeners at once, with no update in between, so a state read
    // right after it is the touch's own effect.
    void touch() { monster_->GetTouchListeners().Notify(MonsterTouchedEvent{monster_.get()}); }
    // Looks through everything recorded so far, so a test with several rounds has to clear the
    // recorder before each of them.
    bool sent(int32_t kind) const {
        const std::vector<int32_t> kinds = requirementKinds();
        return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    }
};

TEST_F(LevelUpQuickTimeTest, AWindowOfNoTimeCancelsTheOfferAtTheFirstUpdate) {
    // Both a window of exactly zero and a negative one must count as run out.
    for (const float window : {0.0f, -2.0f}) {
        SCOPED_TRACE(window);
        addNeed("quick", window);
        const boost::intrusive_ptr<QuickTimeActionBehaviour> offer(new QuickTimeActionBehaviour("quick"));
        monster_->AddBehaviour(offer);
        // Cleared after the offer was added, so the single Aborted expected below comes from the
        // update alone.
        status_->states.clear();
        monster_->Update(0.01f);
        EXPECT_EQ(Behaviour::Aborted, offer->GetState());
        EXPECT_EQ(std::vector<int32_t>{Behaviour::Aborted}, status_->states);
        EXPECT_TRUE(monster_->GetBehaviours().empty());
    }
}

TEST_F(LevelUpQuickTimeTest, ATapCompletesTheOfferAndOnlyTheGamesOwnNeedCountsForTheGoals) {
    addNeed("quick", 5.0f);
    addNeed("other", 5.0f);
    // The flag is the expected outcome: both needs finish and give a reward, but only "quick"
    // sends the requirement for the goals.
    for (const auto& [need, counts] : {std::pair<const char*, bool>{"quick", true}, {"other", false}}) {
        SCOPED_TRACE(need);
        recorder_->events.clear();
        const boost::intrusive_ptr<QuickTimeActionBehaviour> offer(new QuickTimeActionBehaviour(need));
        monster_->AddBehaviour(offer);
        // 4 of the window's 5 seconds pass, so the offer must still be open when the touch comes.
        monster_->Update(4.0f);
        EXPECT_EQ(Behaviour::WaitingToBegin, offer->GetState()) << "a second of the window left";
        touch();
        EXPECT_EQ(Behaviour::Finished, offer->GetState()) << "done in the same call";
        EXPECT_EQ(counts, sent(kQuickTimeDoneRequirement));
        EXPECT_EQ(1u, offer->GetRewards().size());
        EXPECT_TRUE(monster_->GetBehaviours().empty());
    }
}

TEST_F(LevelUpQuickTimeTest, AnOfferOnAMonsterWithoutAModelStillHandsOutItsRewards) {
    addNeed("quick", 5.0f);
    // This monster is given neither a scene node nor a model. It is touched through its own
    // listeners below, as touch() acts on the fixture's monster.
    const MonsterInstancePtr bare(new MonsterInstance(drake_));
    const boost::intrusive_ptr<QuickTimeActionBehaviour> offer(new QuickTimeActionBehaviour("quick"));
    bare->AddBehaviour(offer);
    // Drops earlier sounds, so that the last event belongs to this offer.
    audio_->events.clear();
    bare->GetTouchListeners().Notify(MonsterTouchedEvent{bare.get()});
    EXPECT_EQ(Behaviour::Finished, offer->GetState());
    ASSERT_FALSE(audio_->events.empty()) << "the reward's release sound";
    // Without a model there is no place to take the sound's position from, so it is expected at
    // the default vector.
    EXPECT_EQ(lumora::core::vector3df(),
              lumora::core::vector3df(audio_->events.back().GetX(), audio_->events.back().GetY(),
                                      audio_->events.back().GetZ()));
}

TEST_F(LevelUpQuickTimeTest, TheLastLevelShowsTheSharePanelAndLowerLevelsTheMessage) {
    struct Case {
        uint32_t from;
        bool share;
    };
    // The round that shows the share panel comes first, so the later ones also prove that a lower
    // level does not bring it up again.
    for (const Case& c : {Case{3, true}, Case{1, false}, Case{2, false}}) {
        SCOPED_TRACE(c.from);
        // Both panels are hidden at the start of a round, or one left over from the round before
        // could pass for the result of this one.
        hud().SetClipVisible("monster_info.levelUpShare", false);
        HideLevelUpMessage(true);
        monster_->SetEvolutionLevel(c.from);
        const boost::intrusive_ptr<LevelUpBehaviour> levelUp(new LevelUpBehaviour());
        monster_->AddBehaviour(levelUp);
        // A whole second without a touch must change neither the state nor the level.
        monster_->Update(1.0f);
        EXPECT_EQ(Behaviour::WaitingToBegin, levelUp->GetState()) << "waits for a touch";
        EXPECT_EQ(c.from, monster_->GetEvolutionLevel());
        // Created just before the touch and gone at the end of the round, so it holds the tracking
        // of this one level-up: from 3, for example, the values {7, 4}.
        testsupport::TrackingRecorder tracked;
        touch();
        EXPECT_EQ(Behaviour::InProgress, levelUp->GetState());
        monster_->Update(0.01f);
        EXPECT_EQ(Behaviour::Finished, levelUp->GetState()) << "completed in its first frame";
        EXPECT_EQ(c.from + 1, monster_->GetEvolutionLevel());
        EXPECT_EQ(c.share, IsLevelUpShareShown());
        EXPECT_EQ(!c.share, IsLevelUpMessageShown());
        // Tracked with the template's number in the database and the level reached.
        constexpr int32_t kMonsterLevelUpTracked = 6;
        EXPECT_EQ((std::vector<std::vector<int32_t>>{{7, int32_t(c.from + 1)}}),
                  tracked.Of(kMonsterLevelUpTracked));
        // Clears the monster for the next round, whose update must drive only that round's
        // level-up.
        monster_->RemoveAllBehaviours();
    }
}

TEST_F(LevelUpQuickTimeTest, OffersAndLevelUpsFoldTheMiniShopAndHideTheSkipButton) {
    addNeed("quick", 5.0f);
    // Both kinds are handled through their common base, so the loop tests the same call on each.
    // They are not added to a monster.
    const boost::intrusive_ptr<NeedBehaviour> needs[] = {new LevelUpBehaviour(),
                                                         new QuickTimeActionBehaviour("quick")};
    for (const boost::intrusive_ptr<NeedBehaviour>& need : needs) {
        // Switched on again for each need; otherwise the second would pass on what the first had
        // already hidden.
        hud().SetClipVisible("monster_info.monsterBar.skip", true);
        hud().SetClipEnabled("monster_info.monsterBar.miniShop", true);
        need->FocusShopItem();
        EXPECT_FALSE(hud().IsClipVisible("monster_info.monsterBar.skip"));
        EXPECT_FALSE(hud().IsClipEnabled("monster_info.monsterBar.miniShop"));
    }
}

} // namespace
