// The developer menu's object as its clip reads it.
#include "GameFixture.h"

#include "game/ui/GameGlueHelpers.h"
#include "game/ui/natives/DebugNatives.h"
#include "plume/player/Player.h"
#include "plume/script/ASObject.h"
#include "support/NativeCalls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class DebugNativesTest : public gametest::GameFixture {};

TEST_F(DebugNativesTest, TheMenusObjectHoldsEveryMemberWithTheBuildsVersion) {
    plume::smart_ptr<plume::Player> player(new plume::Player);
    testsupport::NativeCalls call(player.get());
    NativeGetDebugInfo(call({}));
    // This is a bare pointer to the object held by the call's result, so the NativeCalls object
    // has to stay in scope while the menu is read.
    plume::ASObject* menu = call.result.toObject();
    ASSERT_TRUE(menu);
    plume::array<plume::ASValue> names;
    menu->enumerate(&names);
    std::vector<std::string> listed;
    for (int i = 0; i < names.size(); ++i)
        listed.push_back(names[i].toString());
    // The object's table has its own order; every member is there once.
    std::sort(listed.begin(), listed.end());
    // Both lists are sorted and compared as wholes, so a missing, an extra or a doubled member
    // fails. A new member of the menu must be added here too, at any place in the list.
    std::vector<std::string> expected{
        "debugTitle",         "version",           "skipTuto",           "giveHardCurrency",
        "giveFriendCurrency", "giveSoftCurrency",  "leakMemory",         "playerLevelUp",
        "unlockMission",      "unlockAllMissions", "normalAcceleration", "firstAcceleration",
        "secondAcceleration", "thirdAcceleration", "fourthAcceleration", "showMonsterLevelUp",
        "monsterLevelUp",     "monsterLevel",      "inCombat",           "winCombat",
        "loseCombat",         "resetGame",         "restartGame",        "resetGameWithSave",
        "winSpecialLottery"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
    plume::ASValue value;
    menu->getMemberByName(plume::String("version"), &value);
    EXPECT_EQ(std::string(value.toString()), "1.0.0 sample");
    // The version is checked from both ends, through the menu's object and through the helper that
    // reads the version file, so the two can't drift apart.
    EXPECT_EQ(ReadVersionFile(), "1.0.0 sample");
    menu->getMemberByName(plume::String("showMonsterLevelUp"), &value);
    // The type is checked first because an undefined value would also convert to false. The flag
    // must be a real boolean even when there is no gameplay state to ask.
    EXPECT_EQ(value.getType(), plume::ASValue::BOOLEAN);
    EXPECT_FALSE(value.toBool()) << "no gameplay state";
    menu->getMemberByName(plume::String("inCombat"), &value);
    EXPECT_FALSE(value.toBool());
}

} // namespace
