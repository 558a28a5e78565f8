// The combat preparation screen's natives on the home island: the selected mission's card and the
// start of its battle, which waits for the enemies' content packs.
#include "game/WorldModesFixture.h"
#include "support/game/TestTexts.h"

#include "core/audio/GameAudio.h"
#include "core/memory/GameNew.h"
#include "engine/ui/MovieRecord.h"
#include "game/economy/CampaignProgress.h"
#include "game/economy/Shop.h"
#include "game/ui/combat/CombatNatives.h"
#include "plume/player/Player.h"
#include "plume/script/ASObject.h"
#include "support/NativeCalls.h"
#include "support/ScriptFiles.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Selected missions go through the card builder and the two natives, and the tests read what comes
// out. The natives take no arguments: each works on the mission that select() last put into the
// campaign of game_, so the selection has to come first. A card is checked as a record or as the
// script object made from it. A battle start is checked by the home island's mode, the recorded
// requirement events and the pack the game asks for.
constexpr int32_t kCombatStarted = 49;

// The language index is ignored, so any language loads these same texts. Keys are the mission id
// plus _TITLE or _MAP. The encounter's _MAP text exists only to show up as "unused" if a card ever
// took it.
std::vector<sampledata::LangTable> missionTexts(int32_t) {
    return {{"StoryMode", {{"m1_TITLE", "The Bridge"}, {"m1_MAP", "Cross it"}}},
            {"Encounter", {{"e1_TITLE", "A Drake"}, {"e1_MAP", "unused"}}}};
}

class CombatNativesTest : public gametest::WorldModesFixture {
protected:
    void SetUp() override {
        WorldModesFixture::SetUp();
        game_->gameAudio = GAME_NEW GameAudio(game_->GetSoundManager());
        // The constant and the stored script must carry the same file name. The script's three
        // functions are empty, so a started battle does nothing of its own.
        setString(ConstantId::CombatScriptFile, "combat.lua");
        scripts_.Put("combat.lua",
                     "function init() end\nfunction update(dt) end\nfunction event(c, n) end\n");
        // Mode 1 is the state a refused battle start must leave untouched.
        home_->ChangeMode(1);
    }
    void TearDown() override {
        // A started battle leaves the island in mode 4, so it is brought back before the base
        // fixture takes the world down.
        home_->ChangeMode(1);
        // The card test's texts are a local of the test body and gone by now, so the game must not
        // keep their service.
        game_->SetLocalizationService(nullptr);
        WorldModesFixture::TearDown();
    }

    // A mission of the campaign or an encounter, selected.
    MissionRecord& select(bool encounter, std::vector<std::string> enemies = {}) {
        auto mission = boost::make_shared<MissionRecord>();
        mission->id = encounter ? "e1" : "m1";
        // Both kinds share one node, and selection goes by node, so a test that selects a second
        // mission replaces the campaign first.
        mission->nodeId = "node1";
        // Encounters get an icon too, so an empty icon on their card is the card's choice and not
        // a gap in the record.
        mission->icon = "bridge.png";
        mission->isEncounter = encounter;
        // Five digits make the grouping visible, as 12,500, while the 300 below stays ungrouped.
        mission->softCurrencyReward = 12500;
        mission->xpReward = 300;
        // Enemy i goes into slot i, and slots past the list stay as a new record has them.
        for (size_t i = 0; i < enemies.size(); ++i)
            mission->enemyTemplateIds[i] = enemies[i];
        if (encounter)
            game_->campaign.AddEncounter(mission);
        else
            game_->campaign.AddMission(mission);
        game_->campaign.SelectMission("node1");
        // The local pointer ends here, so the reference is good only while the campaign holds the
        // record; replacing the campaign ends it.
        return *mission;
    }
    // A shop entry selling the enemy's template from the pack (empty: the game's own).
    void sell(const std::string& enemy, const std::string& pack) {
        // The offer's name differs from the template's, so a pack can be found only through the
        // offer's contents: "drake" is sold by "drake_offer".
        ShopItem item(enemy + "_offer");
        item.AddContent(enemy);
        item.SetPackName(pack);
        game_->shop->AddItem(item);
    }
    static std::string text(const MovieRecord& record, const char* name) {
        return record.Get(name).toString();
    }
    int32_t combatStarts() const { return int32_t(requirementsAmong({kCombatStarted}).size()); }

    testsupport::ScriptFiles scripts_;
};

TEST_F(CombatNativesTest, TheStoryMissionsCardListsItsMembersInOrderWithGroupedRewards) {
    gametest::TestTexts texts(&missionTexts);
    ASSERT_TRUE(texts.service()->LoadLanguage(0));
    game_->SetLocalizationService(texts.service());

    const MovieRecord card = BuildMissionCard(select(false));
    std::vector<std::string> names;
    for (const auto& member : card.GetMembers())
        names.push_back(member.first);
    // Comparing the whole list catches a missing, extra or misplaced member at once.
    EXPECT_EQ(names, (std::vector<std::string>{"side", "title", "type", "icon", "slogan", "rewards"}));
    EXPECT_EQ(text(card, "side"), "right");
    EXPECT_EQ(text(card, "title"), "The Bridge");
    EXPECT_EQ(text(card, "type"), "mission");
    EXPECT_EQ(text(card, "icon"), "bridge.png");
    EXPECT_EQ(text(card, "slogan"), "Cross it");
    const std::vector<MovieRecord>* rewards = card.GetList("rewards");
    ASSERT_TRUE(rewards);
    ASSERT_EQ(rewards->size(), 2u);
    EXPECT_EQ((*rewards)[0].Get("icon").toNumber(), 1);
    EXPECT_EQ(text((*rewards)[0], "quantity"), "12,500");
    EXPECT_EQ((*rewards)[1].Get("icon").toNumber(), 2);
    EXPECT_EQ(text((*rewards)[1], "quantity"), "300");

    game_->campaign = CampaignProgress();
    const MovieRecord encounter = BuildMissionCard(select(true));
    EXPECT_EQ(text(encounter, "title"), "A Drake");
    EXPECT_EQ(text(encounter, "type"), "encounter");
    // The record has bridge.png and the texts have e1_MAP, yet an encounter's card shows neither.
    EXPECT_EQ(text(encounter, "icon"), "");
    EXPECT_EQ(text(encounter, "slogan"), "");
}

// The movie gets the card as an object with its arrays; without a selected mission, nothing.
TEST_F(CombatNativesTest, TheNativeAnswersTheSelectedMissionsCardAndNothingWithoutOne) {
    plume::smart_ptr<plume::Player> player(new plume::Player);
    testsupport::NativeCalls call(player.get());
    NativeGetSelectedCombatInformation(call({}));
    EXPECT_TRUE(call.result.isUndefined());

    select(false);
    NativeGetSelectedCombatInformation(call({}));
    plume::ASObject* card = call.result.toObject();
    ASSERT_TRUE(card);
    plume::ASValue rewards;
    ASSERT_TRUE(card->getMemberByName(plume::String("rewards"), &rewards));
    plume::ASValue second;
    // Array elements are members named by their index, so "1" is the second reward, the
    // experience.
    ASSERT_TRUE(rewards.toObject() && rewards.toObject()->getMemberByName(plume::String("1"), &second));
    plume::ASValue quantity;
    ASSERT_TRUE(second.toObject() &&
                second.toObject()->getMemberByName(plume::String("quantity"), &quantity));
    EXPECT_EQ(std::string(quantity.toString()), "300");
}

// Each enemy's pack is asked for in slot order, so the last missing one is the one the player is
// asked about; a template the shop does not sell, or sells from no pack, is here.
TEST_F(CombatNativesTest, TheBattleStartsOnlyWithEveryEnemysPackAndAsksForTheLastMissingOne) {
    testsupport::NativeCalls call;
    NativeInitiateCombat(call({}));
    EXPECT_EQ(home_->GetCurrentModeId(), 1u) << "no selected mission";
    EXPECT_EQ(combatStarts(), 0);

    sell("drake", "");
    sell("golem", "PACK_GOLEM");
    sell("wyrm", "PACK_WYRM");
    // Golem and wyrm both lack their packs. Stopping at the first would name PACK_GOLEM, so
    // PACK_WYRM shows that the check runs through all three slots.
    select(true, {"drake", "golem", "wyrm"});
    NativeInitiateCombat(call({}));
    EXPECT_EQ(game_->requestedPackName, "PACK_WYRM");
    EXPECT_EQ(game_->GetPackPrompts().GetShown(), PackPrompts::NOT_AVAILABLE);
    EXPECT_EQ(home_->GetCurrentModeId(), 1u);
    EXPECT_EQ(combatStarts(), 0);

    game_->campaign = CampaignProgress();
    // One enemy is sold without a pack and the other is not sold at all, which covers both ways of
    // needing no download.
    select(true, {"drake", "unsold"});
    NativeInitiateCombat(call({}));
    EXPECT_EQ(home_->GetCurrentModeId(), 4u);
    EXPECT_EQ(combatStarts(), 1);
}

} // namespace
