// The win/lose screen's records, built on the menu movie's player, as its ActionScript receives them.
#include "MenuMovieFixture.h"

#include "engine/ui/CombatHud.h"
#include "game/economy/CampaignProgress.h"
#include "game/ui/combat/CombatScreens.h"
#include "plume/fx/FlashFX.h"
#include "plume/script/ASArray.h"
#include "plume/script/ASObject.h"
#include "swf/SwfWriter.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <string>

namespace {

// A root whose win/lose screen keeps what its methods were given.
constexpr char kKeepingScreen[] = R"(movie version=8 width=480 height=320 rate=30
sprite 10 1
actions
push "loadMonsters"
function2 (r1:list) regs=2 {
push "this"; getvariable; push "received", r:1; setmember
}
setvariable
push "victoryRewards"
function2 (r1:record) regs=2 {
push "this"; getvariable; push "received", r:1; setmember
}
setvariable
push "setTextFields"
function2 (r1:id, r2:won) regs=3 {
push "this"; getvariable; push "encounter", r:1; setmember
push "this"; getvariable; push "won", r:2; setmember
}
setvariable
endactions
showframe
endsprite
place 1 10 0 0 name=menu_winLoseScreen
showframe
end
)";

// A holder that is no object, or one without the member, gives back a default value, so a missing
// field fails the caller's expectation instead of dereferencing null.
plume::ASValue member(const plume::ASValue& holder, const char* name) {
    plume::ASValue value;
    if (plume::ASObject* object = holder.toObject()) object->getMemberByName(name, &value);
    return value;
}

// Array elements are looked up with the index as a script value, not as a name. As in member(), a
// list that is no object yields a default value.
plume::ASValue element(const plume::ASValue& list, int index) {
    plume::ASValue value;
    if (plume::ASObject* object = list.toObject()) object->getMember(plume::ASValue(index), &value);
    return value;
}

std::string text(const plume::ASValue& value) {
    return value.toString();
}

// Swaps the fixture's menu movie for the compiled script above. The game code calls the screen's
// methods as usual, and the tests read back the arguments those methods stored on the clip.
class WinLoseScreenTest : public gametest::MenuMovieFixture {
protected:
    void SetUp() override {
        MenuMovieFixture::SetUp();
        std::string swf, error;
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its movie, and the compiler's message is printed.
        ASSERT_TRUE(swf::compileSwfText(kKeepingScreen, &swf, &error)) << error;
        UseMenuMovie(swf);
    }
    void TearDown() override { MenuMovieFixture::TearDown(); }
    // Reads a variable of the placed clip. loadMonsters and victoryRewards both store into
    // "received", so the later call replaces what the earlier one left.
    plume::ASValue screen(const char* name) const {
        return game_->GetMenuManager()->GetMovie()->find("menu_winLoseScreen").getMember(name);
    }
};

TEST_F(WinLoseScreenTest, TheMonsterListHoldsOneObjectPerMonsterInOrder) {
    // The egg leaves evolutionLevel at its default and is expected with age -1, while level 3
    // gives age 2: the screen receives the level less one.
    MonsterFigures egg;
    egg.speciesName = "Moss";
    egg.icon = "moss_egg.png";
    egg.remainingTime = 12.5f;
    // Copied from the egg, so the two differ only in name and level, and the order of the list can
    // be told by the names.
    MonsterFigures adult = egg;
    adult.speciesName = "Fern";
    adult.evolutionLevel = 3;
    LoadWinLoseMonsters(std::vector<MonsterFigures>{egg, adult});
    const plume::ASValue list = screen("received");
    ASSERT_NE(list.toObject(), nullptr);
    EXPECT_EQ(static_cast<plume::ASArray*>(list.toObject())->size(), 2);
    EXPECT_EQ(text(member(element(list, 0), "name")), "Moss");
    EXPECT_EQ(member(element(list, 0), "age").toNumber(), -1);
    // 12.5 has an exact binary form, so the float survives the change to a script number and can
    // be compared for equality.
    EXPECT_EQ(member(element(list, 0), "time").toNumber(), 12.5);
    EXPECT_EQ(text(member(element(list, 0), "icon")), "moss_egg.png");
    EXPECT_EQ(text(member(element(list, 1), "name")), "Fern");
    EXPECT_EQ(member(element(list, 1), "age").toNumber(), 2);
}

TEST_F(WinLoseScreenTest, TheRewardsAreCoinsThenExperienceWithTheirAmountsAsTexts) {
    ShowVictoryRewards(1500, 40);
    const plume::ASValue rewards = member(screen("received"), "rewards");
    ASSERT_NE(rewards.toObject(), nullptr);
    EXPECT_EQ(member(element(rewards, 0), "icon").toNumber(), 1);
    EXPECT_EQ(member(element(rewards, 1), "icon").toNumber(), 2);
    // The type is checked apart from the content, because a plain number 40 would also read "40"
    // through text().
    EXPECT_TRUE(member(element(rewards, 1), "quantity").isString());
    EXPECT_EQ(text(member(element(rewards, 1), "quantity")), "40");
    // Only the last three digits are looked for, so the amount passes with or without a separator
    // after the thousands, as "1500" or "1,500".
    EXPECT_NE(text(member(element(rewards, 0), "quantity")).find("500"), std::string::npos);
}

TEST_F(WinLoseScreenTest, TheScreenNamesTheSelectedMissionsEncounterAndAnEmptyOneWithoutIt) {
    // No mission is selected yet, so the encounter has to arrive as an empty text while the result
    // is still passed on.
    ShowWinLoseScreen(true);
    EXPECT_EQ(text(screen("encounter")), "");
    EXPECT_TRUE(screen("won").toBool());
    auto mission = boost::make_shared<MissionRecord>();
    mission->encounterId = "enc_07";
    mission->nodeId = "node_1";
    game_->campaign.AddMission(mission);
    // Selection goes by node id but the screen gets the encounter id. The two differ here, so
    // mixing them up would show.
    game_->campaign.SelectMission("node_1");
    ASSERT_EQ(game_->campaign.GetSelectedMission(), mission);
    // The result is turned to false as well, so a value left over from the first call cannot
    // satisfy the second check.
    ShowWinLoseScreen(false);
    EXPECT_EQ(text(screen("encounter")), "enc_07");
    EXPECT_FALSE(screen("won").toBool());
}

} // namespace
