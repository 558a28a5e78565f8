// The HUD's monster natives as its movies call them: the combat's team list and the close-up's
// rename field.
#include "TextTables.h"
#include "game/WorldModesFixture.h"
#include "support/game/EconomyFixture.h"
#include "support/game/SampleMovies.h"

#include "engine/gameLoader/TrackingEvents.h"
#include "game/scriptedmodes/combat/CombatMode.h"
#include "game/ui/hud/MonsterNatives.h"
#include "game/ui/hud/MonsterRename.h"
#include "plume/player/Player.h"
#include "plume/script/ASArray.h"
#include "plume/script/ASObject.h"
#include "support/NativeCalls.h"
#include "support/ScriptFiles.h"
#include "support/TrackingLine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using plume::ASValue;

// Mode ids of the home: the care view, to which TearDown returns, and the combat, in which the
// team list's button reaches the script.
constexpr uint32_t kCare = 1;
constexpr uint32_t kCombat = 4;
// Kinds of the recorded goal events: the first carries the element in number1, the second the
// species in text1.
constexpr int32_t kElementShown = 55, kSpeciesShown = 56;
constexpr uint32_t kDrakeNumber = 31;
constexpr int32_t kRenameEvent = 10;
constexpr int32_t kShopItemNames = 2;

// Lies outside the fixture because the observer is a lambda without captures. SetUp empties it, so
// a test sees its own events alone.
std::vector<std::string> tracked;

// Drives the monster natives on a world that can change between its modes, with tracking turned
// into lines of text. The species drake_ gets a known tracking number, so that a tracked event can
// be checked to the digit.
class MonsterNativesTest : public gametest::WorldModesFixture {
protected:
    void SetUp() override {
        WorldModesFixture::SetUp();
        drake_->SetTrackingId(kDrakeNumber);
        tracked.clear();
        TrackingEvents::SetEnabled(true);
        TrackingEvents::SetObserver([](int32_t id, const std::vector<int32_t>& values) {
            tracked.push_back(testsupport::trackingLine(id, values));
        });
    }
    void TearDown() override {
        TrackingEvents::SetObserver(nullptr);
        // Some tests end in the close-up, so the home is brought back to the care view before the
        // base takes the world apart.
        home_->ChangeMode(kCare);
        WorldModesFixture::TearDown();
    }
    // An own monster of the id filed with the island's monsters.
    boost::intrusive_ptr<MonsterInstance> own(const std::string& id, uint32_t level) {
        boost::intrusive_ptr<MonsterInstance> monster = new MonsterInstance(drake_);
        monster->SetName(id);
        // The level decides whether the team list takes the monster: level 1 is left out, levels 2
        // and 3 are listed.
        monster->SetEvolutionLevel(level);
        game_->GetManagers().GetMonsterManager()->AddInstance(monster);
        return monster;
    }
    // Reads one member of a list entry. The entry has to hold an object, and a member that is not
    // there leaves the returned value undefined.
    static ASValue member(const ASValue& entry, const char* name) {
        ASValue value;
        entry.toObject()->getMemberByName(plume::String(name), &value);
        return value;
    }

    // Has to stand before Call: members are initialised in the order of their declaration, and
    // Call is built from this pointer.
    plume::smart_ptr<plume::Player> player_{new plume::Player};
    testsupport::NativeCalls Call{player_.get()};
};

TEST_F(MonsterNativesTest, TheListHoldsOwnAdultsWithTheirAvailabilityAndWholeSecondsLeft) {
    own("a_team", 2)->SetInCombatTeam(true);
    // The team member is given a recovery time as well, so that two states compete. The list must
    // answer 2 for a team member, not 1 for a resting monster, and still report the 40 seconds.
    game_->GetManagers().GetMonsterManager()->FindInstance("a_team")->SetRemainingTime(40.0f);
    // The fraction is dropped, not rounded: 12.9 seconds are listed as 12.
    own("b_resting", 3)->SetRemainingTime(12.9f);
    own("c_ready", 2);
    // Two monsters that must not appear: one at level 1, and one of level 2 whose origin is not
    // the player's own.
    own("d_baby", 1);
    own("e_visitor", 2)->SetOrigin(1);
    setFloat(ConstantId::RecoverySkipPricePerMinute, 2.5f);

    plume::ASArray* given = plume::ASArray::create(player_.get());
    // An element already in the array shows whether the native appends or starts over. It stays at
    // index 0, so the monsters begin at index 1 and the size is 1 + 3 = 4.
    given->push(ASValue("kept"));
    NativeGetMonsterList(Call({ASValue(static_cast<plume::ASObject*>(given))}));
    ASSERT_EQ(Call.result.toObject(), given) << "the same array comes back";
    ASSERT_EQ(given->size(), 4) << "appended after what it held";
    struct Expected {
        const char* guid;
        int age;
        int available;
        // For available, 2 stands for in the team, 1 for recovering and 0 for ready to be added.
        int time;
    } const expected[] = {{"a_team", 2, 2, 40}, {"b_resting", 3, 1, 12}, {"c_ready", 2, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].guid);
        const ASValue entry = given->elements()[i + 1];
        EXPECT_EQ(std::string(member(entry, "guid").toString()), expected[i].guid);
        EXPECT_EQ(member(entry, "age").toNumber(), expected[i].age);
        EXPECT_EQ(member(entry, "available").toNumber(), expected[i].available);
        EXPECT_EQ(member(entry, "time").toNumber(), expected[i].time);
        EXPECT_EQ(std::string(member(entry, "type_icon").toString()), "fire");
        EXPECT_EQ(member(entry, "recovery_price_rate").toNumber(), 2.5);
        EXPECT_EQ(std::string(member(entry, "add_text").toString()), "Add");
        // Just the type is checked here: the movie gets a real boolean, not a number or an
        // undefined member.
        EXPECT_EQ(member(entry, "highlight").getType(), ASValue::BOOLEAN);
    }
}

// The team list names each monster as the battle's cards do: its species, as the shop sells it, and
// its growth.
TEST_F(MonsterNativesTest, EachEntryNamesItsMonstersSpeciesAndGrowth) {
    gametest::TextTables texts;
    texts.Name(kShopItemNames, "ShopItems");
    texts.Add(kShopItemNames, 0, "Drake", "drake");
    texts.Load();
    // A fatal assertion inside a helper such as Load ends that helper and not the test, so the
    // test has to stop itself before it uses tables that did not load.
    if (HasFatalFailure()) return;
    game_->SetLocalizationService(texts.Get());
    own("grown", 3);
    plume::ASArray* list = plume::ASArray::create(player_.get());
    NativeGetMonsterList(Call({ASValue(static_cast<plume::ASObject*>(list))}));
    // Withdrawn before the next assertion, which could leave the test early: texts is a local, and
    // the game must not keep its service beyond it.
    game_->SetLocalizationService(nullptr);
    ASSERT_EQ(list->size(), 1);
    // The species name drake serves as the symbol in the ShopItems table and comes back as the
    // shop's text, Drake.
    EXPECT_EQ(std::string(member(list->elements()[0], "name").toString()), "Drake");
    EXPECT_EQ(std::string(member(list->elements()[0], "growth").toString()), "adult");
}

// The shipped HUD's team list as the battle's preparation loads it: each monster named as the battle's
// cards name it, or, while no monster is grown enough to fight, the reason the list is empty.
class SampleTeamListTest : public gametest::EconomyFixture {
protected:
    static constexpr int32_t kMenus = 1, kItems = 2;
    static constexpr char kChoose[] = "Tap a monster to send it into the fight.";
    static constexpr char kNoneGrown[] = "Only grown monsters fight.";

    void SetUp() override {
        EconomyFixture::SetUp();
        movies_ = std::make_unique<gametest::SampleMovies>(*game_, true);
        texts_.Name(kMenus, "Menus");
        texts_.Add(kMenus, 0, kChoose, "COMBAT_CHOOSE");
        texts_.Add(kMenus, 1, kNoneGrown, "COMBAT_NONE_GROWN");
        texts_.Add(kMenus, 2, "adult", "GROWTH_adult");
        texts_.Name(kItems, "ShopItems");
        // The symbol has to equal the species name that the test gives drake_, or the entry would
        // not find its shop text.
        texts_.Add(kItems, 0, "Drake", "drake");
        texts_.Load();
        game_->SetLocalizationService(texts_.Get());
        // Lets the movie run past its first frame before a test calls into it: one frame lasts
        // 1000 / 30, about 33.3 ms, and the update passes 40.
        game_->GetHud()->Update(kFrameMs);
    }
    void TearDown() override {
        game_->SetLocalizationService(nullptr);
        // The monsters filed by Own are removed while the game's managers still exist.
        game_->GetManagers().ClearInstances();
        EconomyFixture::TearDown();
        // Released after the base's tear-down, so the movies are still there while the game that
        // uses them is taken down.
        movies_.reset();
    }
    // The level is part of the name, so a test can own drake1 and drake2 side by side as two
    // separate monsters.
    void Own(uint32_t level) {
        boost::intrusive_ptr<MonsterInstance> monster = new MonsterInstance(drake_);
        monster->SetName("drake" + std::to_string(level));
        monster->SetEvolutionLevel(level);
        game_->GetManagers().GetMonsterManager()->AddInstance(monster);
    }
    // Has the bottom bar load the list anew, then reads the field. The movie reflects the monsters
    // owned at the time of the call, so a test may add one and ask again.
    std::string Loaded(const char* field) {
        game_->GetHud()->CallMethod("bottomBar", "loadMonsterList", {});
        return game_->GetHud()->GetMovie()->find(field).getText().c_str();
    }

    static constexpr int32_t kFrameMs = 40; // past one frame of the movie's 30 a second
    std::unique_ptr<gametest::SampleMovies> movies_;
    gametest::TextTables texts_;
    std::shared_ptr<MonsterTemplate> drake_ = std::make_shared<MonsterTemplate>("drake");
};

TEST_F(SampleTeamListTest, AnEmptyListSaysOnlyGrownMonstersFightAndAnEntryNamesItsMonster) {
    drake_->SetName("drake");
    EXPECT_EQ(Loaded("bottomBar.team.tf_hint"), kNoneGrown) << "no monster";
    Own(1);
    EXPECT_EQ(Loaded("bottomBar.team.tf_hint"), kNoneGrown) << "a baby only";
    Own(2);
    EXPECT_EQ(Loaded("bottomBar.team.tf_hint"), kChoose);
    // The level 1 monster from the step before is still owned, yet the first entry is the level 2
    // one: the young one is skipped, not shown ahead of it.
    EXPECT_EQ(Loaded("bottomBar.team.entry0.tf_name"), "Drake (adult)");
}

TEST_F(MonsterNativesTest, AnythingButAnArrayAnswersNull) {
    own("a", 2);
    plume::ASObject* plain = new plume::ASObject(player_.get());
    // An object that is no array, a number and undefined: three ways in which a script can miss
    // the expected argument.
    const ASValue arguments[] = {ASValue(static_cast<plume::ASObject*>(plain)), ASValue(3), ASValue()};
    for (const ASValue& argument : arguments) {
        SCOPED_TRACE(argument.toString());
        // A number is planted in the result first, so an answer left over from the round before
        // cannot pass for null.
        Call.result.setNumber(7);
        NativeGetMonsterList(Call({argument}));
        // The script's null is an object value without an object, so both the type and the
        // emptiness are checked; undefined would fail the first.
        EXPECT_EQ(Call.result.getType(), ASValue::OBJECT);
        EXPECT_TRUE(Call.result.isNull());
    }
}

TEST_F(MonsterNativesTest, WithoutAMonsterInTheCloseUpTheRenameNativesDoNothing) {
    // The contract HUD starts with the field shown, so it is hidden first: a rename that wrongly
    // started would bring it back.
    hud().SetClipVisible("monster_info.customizeName", false);
    for (auto native : {&NativeStartMonsterRename, &NativeConfirmMonsterRename, &NativeQuitMonsterRename})
        native(Call({}));
    EXPECT_TRUE(audio_->Names().empty());
    EXPECT_FALSE(hud().IsClipVisible("monster_info.customizeName"));
    EXPECT_TRUE(tracked.empty());
}

TEST_F(MonsterNativesTest, ARenameOfTheCloseUpsMonsterIsSoundedAndTrackedWithItsSpeciesAndLevel) {
    const boost::intrusive_ptr<MonsterInstance> monster = pickableMonster(vector3df(3, 0, 3), 3);
    home_->ZoomOnMonster(monster);
    // The rename natives take no monster as an argument and act on the one in the zoom view, so
    // nothing below means anything unless the zoom holds this one.
    ASSERT_EQ(zoom().GetMonster(), monster);
    // Zooming in makes sounds of its own; without this the first name in the record could be one
    // of those.
    audio_->events.clear();
    NativeStartMonsterRename(Call({}));
    ASSERT_FALSE(audio_->Names().empty());
    EXPECT_EQ(audio_->Names().front(), "EVT_MONSTER_RENAME_SELECT") << "before the keyboard's";
    EXPECT_TRUE(hud().IsClipVisible("monster_info.customizeName"));
    // Takes the place of the player's typing: the confirm native reads the edit's text, not an
    // argument.
    SetRenameText("Ember");
    NativeConfirmMonsterRename(Call({}));
    EXPECT_EQ(monster->GetCustomName(), "Ember");
    // The line holds the event, the species' tracking number and the monster's level: 10 31 3.
    EXPECT_EQ(tracked, std::vector<std::string>{std::to_string(kRenameEvent) + " " +
                                                std::to_string(kDrakeNumber) + " 3"});
}

TEST_F(MonsterNativesTest, TheTeamListsButtonTellsTheCombatScriptOnlyInTheCombatMode) {
    testsupport::ScriptFiles scripts;
    // The script's file name is set before the change to the combat mode, so that the mode finds
    // this script when it starts.
    ConstantsTable::GetInstance().GetMutable(ConstantId::CombatScriptFile)->SetString("combat.lua");
    // The handler appends each name with a semicolon instead of setting a flag, so a press that
    // got through in the wrong mode would show as drake_1;drake_2; and a doubled one as
    // drake_1;drake_1;.
    scripts.Put("combat.lua", "function event(c, n, a) if n == \"MonsterAddedClicked\" then "
                              "added = (added or \"\") .. a .. \";\" end end\n");
    home_->ChangeMode(kCombat);
    NativeMonsterListOnUp(Call({ASValue("drake_1")}));
    home_->ChangeMode(kCare);
    NativeMonsterListOnUp(Call({ASValue("drake_2")}));
    // The script's globals can still be read after the combat mode has been left, so one look at
    // the end covers both presses.
    auto added = home_->GetCombatMode()->GetMachine().GetScript().ReadGlobal("added");
    EXPECT_STREQ(added.AsText(), "drake_1;");
}

TEST_F(MonsterNativesTest, TheShownInfoPanelTellsTheGoalsTheCloseUpMonstersElementAndSpecies) {
    drake_->SetElementType(3);
    // Gives the element and species events since the last look and empties the recorder, so each
    // check sees just what happened after the one before.
    const auto shown = [this] {
        std::vector<std::string> sent;
        for (const auto& event : recorder_->events)
            if (event.kind == kElementShown || event.kind == kSpeciesShown)
                sent.push_back(std::to_string(event.kind) + " " + std::to_string(event.number1) + " " +
                               event.text1);
        recorder_->events.clear();
        return sent;
    };
    NativeOnMonsterInfoVisible(Call({ASValue(true)}));
    EXPECT_TRUE(shown().empty()) << "no close-up";
    home_->ZoomOnMonster(pickableMonster(vector3df(3, 0, 3), 2));
    // Called for its clearing alone: whatever the zoom itself reported must not count towards the
    // next check.
    shown();
    NativeOnMonsterInfoVisible(Call({ASValue(false)}));
    EXPECT_TRUE(shown().empty()) << "hidden";
    NativeOnMonsterInfoVisible(Call({ASValue(true)}));
    // The joined line is kind, number, text. The element event has number 3 and no text, so it
    // ends in a space; the species event has number 0 and the species' name.
    EXPECT_EQ(shown(), (std::vector<std::string>{"55 3 ", "56 0 drake"}));
}

TEST_F(MonsterNativesTest, ClosingTheCloseUpSoundsHidesTheLevelUpMessageAndReturnsToTheCareView) {
    home_->ZoomOnMonster(pickableMonster(vector3df(3, 0, 3), 2));
    // Makes sure the care view was really left; otherwise finding it at the end would say nothing
    // about the native.
    ASSERT_NE(home_->GetCurrentModeId(), kCare);
    hud().SetClipVisible("monster_info.levelUpMsg", true);
    audio_->events.clear();
    NativeCloseCareZoomMode(Call({}));
    EXPECT_EQ(home_->GetCurrentModeId(), kCare);
    EXPECT_FALSE(hud().IsClipVisible("monster_info.levelUpMsg"));
    ASSERT_FALSE(audio_->Names().empty());
    EXPECT_EQ(audio_->Names().front(), "EVT_CARE_SCREEN_ZOOMOUT");
}

} // namespace
