// The requirement classes on their edge cases: a table of event runs, then the cases that read the
// island, the currencies or the input.
#include "game/GoalsFixture.h"

#include "core/input/GestureManager.h"
#include "core/input/TouchGesture.h"
#include "game/economy/CampaignProgress.h"

#include <boost/make_shared.hpp>

namespace {

using gametest::CountingOwner;

// One event to send, with the fields in the order send() takes them. The defaults let a row name a
// kind alone, as {78} does. The first two parameters accept text or a number, while the third is a
// number only.
struct Sent {
    int32_t kind;
    RequirementParam first = {};
    RequirementParam second = {};
    int32_t third = 0;
};

// One run of a requirement class: the name and parameters it is made from, the events sent in
// order and what must hold after each. The progress list needs an entry for every event, since the
// loop indexes it without checking its length.
struct ClassRow {
    const char* what;
    const char* name;
    const char* p1;
    const char* p2;
    const char* p3;
    std::vector<Sent> events;
    std::vector<int32_t> progress; // after each event
    int completedAt;               // the event (from 1) that completes it; 0 for none
};

// The table is built on the first call and shared afterwards. Rows are chosen for where the
// classes differ. Some count events, some add up or replace a value, and some only match and
// complete with a progress of 0. A run of wins falls back to 0 on a loss, so 1, 2, 0, 1, 2, 3
// reaches a target of 3 only at the sixth event.
const std::vector<ClassRow>& Rows() {
    // The largest gain is kept, not the sum: with a target of 10, gains of 5, 12 and 7 give 5, 12
    // and 12 and complete at the second event. The currency rows count only events whose first
    // parameter is 1, so amounts sent with 0 or 2 leave the progress alone.
    static const std::vector<ClassRow> rows = {
        {"any subject, target 3",
         "GoalStart_Monster_Petcare",
         "ANY",
         "3",
         "",
         {{11, "a"}, {11, "b"}, {11, "c"}},
         {1, 2, 3},
         3},
        {"a subject counts only its own",
         "GoalStart_Monster_Petcare",
         "mon_a",
         "2",
         "",
         {{11, "mon_b"}, {11, "mon_a"}, {11, "mon_a"}},
         {0, 1, 2},
         3},
        {"the largest single gain",
         "Gamestart_NeedXPs",
         "ANY",
         "10",
         "",
         {{18, "eat", 5}, {18, "eat", 12}, {18, "eat", 7}},
         {5, 12, 12},
         2},
        {"wins in a row",
         "GoalStart_SuccessiveVictories",
         "3",
         "",
         "",
         {{38, "m", 1}, {38, "m", 1}, {38, "m", 0}, {38, "m", 1}, {38, "m", 1}, {38, "m", 1}},
         {1, 2, 0, 1, 2, 3},
         6},
        {"coins collected add up",
         "GoalStart_Collect_X_CoinMaker",
         "ANY",
         "100",
         "",
         {{28, "mill", 120}},
         {120},
         1},
        {"soft currency earned only",
         "GameStart_GoldEarned",
         "50",
         "",
         "",
         {{29, 0, 40}, {29, 2, 40}, {29, 1, 30}, {29, 1, 30}},
         {0, 0, 30, 60},
         4},
        {"the balance of the soft currency",
         "GameStart_GoldAccumulated",
         "1000",
         "",
         "",
         {{31, 0, 5000}, {31, 2, 5000}, {31, 1, 1200}},
         {0, 0, 1200},
         3},
        {"a level reached", "GoalStart_Level", "4", "", "", {{32, 3}, {32, 4}}, {3, 4}, 2},
        {"a need on a monster",
         "GoalStart_MonsterName_SpecificNeed_Xtimes",
         "mon_a",
         "ANY",
         "2",
         {{3, "mon_b", "eat"}, {3, "mon_a", "eat"}, {3, "mon_a", "play"}},
         {0, 1, 2},
         3},
        {"an element",
         "GoalStart_Monster_ElementCare",
         "2",
         "2",
         "",
         {{12, 1}, {12, 2}, {12, 2}},
         {0, 1, 2},
         3},
        {"a location key's prefix",
         "GoalStart_LocationWin",
         "MAP01",
         "2",
         "",
         {{35, "m", "MAP02_01"}, {35, "m", "MAP01_03"}, {35, "m", "MAP01_04"}},
         {0, 1, 2},
         3},
        {"a target of 0 completes on any event",
         "GoalStart_Monster_Petcare",
         "mon_a",
         "0",
         "",
         {{11, "b"}},
         {0},
         1},
        {"an evolution stage, exactly",
         "GameStart_MonsterName_Evolution_X",
         "mon_a",
         "2",
         "",
         {{1, "mon_a", 3}, {1, "mon_a", 2}},
         {0, 0},
         2},
        {"a monster on any habitat",
         "GoalStart_MonsterName_On_HabitatName",
         "ANY",
         "hut",
         "",
         {{7, "mon_a", "mill"}, {7, "mon_b", "hut"}},
         {0, 0},
         2},
        {"element versus element ignores the monster",
         "GoalStart_MonsterElement_vsElement",
         "1",
         "2",
         "",
         {{15, "x", 1, 3}, {15, "y", 1, 2}},
         {0, 0},
         2},
        {"monster versus element ignores the second",
         "GoalStart_MonsterID_vsELEMENT",
         "mon_a",
         "2",
         "",
         {{15, "mon_a", 9, 1}, {15, "mon_a", 0, 2}},
         {0, 0},
         2},
        {"neighbour gestures on any monster",
         "GoalStart_CuddleNeighbors",
         "ANY",
         "3",
         "",
         {{69, "a", 1}, {69, "b", 2}, {69, "c", 3}},
         {1, 2, 3},
         3},
        {"random gestures on one template",
         "GoalStart_CuddleRandom",
         "mon_a",
         "ANY",
         "2",
         {{72, "mon_b", 1}, {72, "mon_a", 0}, {72, "mon_a", 3}},
         {0, 1, 2},
         3},
        {"gifts of both kinds", "GoalStart_Gift_Sent", "2", "", "", {{78}, {79}}, {1, 2}, 2},
    };
    return rows;
}

class RequirementClassesTest : public gametest::GoalsFixture {};

// Sends each row's events to a fresh requirement and notes the first event after which its owner
// has been told of completion.
TEST_F(RequirementClassesTest, EachClassCountsItsEventsAndCompletesWhereItShould) {
    for (const ClassRow& row : Rows()) {
        // Names the row in a failure message, since all of them fail on the same lines.
        SCOPED_TRACE(row.what);
        CountingOwner owner(make(row.name, row.p1, row.p2, row.p3));
        // A name that yields no requirement ends the test here instead of dereferencing null
        // below.
        ASSERT_TRUE(owner.GetRequirement());
        owner.GetRequirement()->Activate(game_->goals);
        update();
        int completedAt = 0;
        // No update runs between events, so a completed requirement goes on listening. Rows may
        // therefore hold events after the completing one, as the largest gain does.
        for (size_t i = 0; i < row.events.size(); ++i) {
            const Sent& event = row.events[i];
            send(event.kind, event.first, event.second, event.third);
            EXPECT_EQ(row.progress[i], owner.GetRequirement()->GetProgress()) << "after event " << i + 1;
            // Only the first completion is noted, counted from 1 so that 0 can mean that none
            // happened.
            if (owner.completions > 0 && completedAt == 0) completedAt = int(i) + 1;
        }
        EXPECT_EQ(row.completedAt, completedAt);
        EXPECT_LE(owner.completions, 1);
        // Every row completes, and this update stops its requirement before the owner is destroyed
        // and the next row begins.
        update();
    }
}

// Activation itself checks the account: 300 covers the target of 200, so neither an update nor an
// event is needed.
TEST_F(RequirementClassesTest, TheBalanceRequirementCompletesAtActivationWhenTheBalanceIsThere) {
    game_->playerProfile->softAccount.SetBalance(300);
    CountingOwner owner(make("GameStart_GoldAccumulated", "200"));
    owner.GetRequirement()->Activate(game_->goals);
    EXPECT_TRUE(owner.GetRequirement()->IsCompleted());
    // The progress is filled in by events alone and stays at 0 even though the requirement is
    // complete.
    EXPECT_EQ(0, owner.GetRequirement()->GetProgress());
}

// Guards against a goal that could never be finished: when fewer story missions are left than the
// target asks for, activation completes it.
TEST_F(RequirementClassesTest, StoryMissionsCompleteAtActivationWhenTooFewRemain) {
    CampaignProgress& campaign = game_->campaign;
    for (int i = 0; i < 4; ++i) {
        auto mission = boost::make_shared<MissionRecord>();
        mission->id = "STORY_" + std::to_string(i);
        campaign.AddMission(mission);
    }
    // With four missions and an unlocked index of 2, 4 - 2 = 2 remain.
    campaign.SetUnlockedIndex(2);
    CountingOwner enough(make("Goalstart_Mission_Unlocked", "2"));
    enough.GetRequirement()->Activate(game_->goals);
    EXPECT_FALSE(enough.GetRequirement()->IsCompleted()) << "two remain for two more";
    update();
    // The same kind of event with an id that is not one of the story missions must not count; only
    // the next one does.
    send(35, "ENC_1");
    send(35, "STORY_2");
    EXPECT_EQ(1, enough.GetRequirement()->GetProgress());
    CountingOwner tooMany(make("Goalstart_Mission_Unlocked", "3"));
    // The target of 3 is above the 2 that remain, so it completes without an event.
    tooMany.GetRequirement()->Activate(game_->goals);
    EXPECT_TRUE(tooMany.GetRequirement()->IsCompleted()) << "two remain for three";
}

// An event stops at the first receiver that consumes it, and this requirement does so even when
// the event does not complete it.
TEST_F(RequirementClassesTest, TheCinematicConsumesItsKindWhateverItsFlags) {
    CountingOwner cinematic(make("Cinematic_Finished", "0", "0"));
    CountingOwner later(make("GoalStart_Recover", "5"));
    // Makes the second requirement listen to the cinematic's kind too; otherwise its progress of 0
    // would prove nothing.
    later.GetRequirement()->AddKind(61);
    cinematic.GetRequirement()->Activate(game_->goals);
    // Each activation gets its own update, which fixes the order: the cinematic starts to listen
    // first and so sees the event first.
    update();
    later.GetRequirement()->Activate(game_->goals);
    update();
    // The true result means that a receiver consumed the event.
    EXPECT_TRUE(send(61));
    EXPECT_FALSE(cinematic.GetRequirement()->IsCompleted()) << "finish on event is clear";
    EXPECT_EQ(0, later.GetRequirement()->GetProgress()) << "receivers after it do not see the event";
}

TEST_F(RequirementClassesTest, TheDialogRequirementTakesTheTouchesUntilAReleaseAndGivesThemBack) {
    // Has to come before the gesture manager is fetched and dereferenced on the next line.
    game_->UseGestures();
    GestureManager& gestures = *game_->GetGestureManager();
    CountingOwner dialog(make("Closedialog"));
    dialog.GetRequirement()->Activate(game_->goals);
    update();
    // Listening is not enough for this class: the start of its step is what puts it in the way of
    // touches, so that the top layer below delivers to it.
    dialog.GetRequirement()->OnStepStarted();
    TouchGesture touch;
    touch.type = 216;
    // Sent straight to the top layer, without going through gesture recognition.
    gestures.DispatchToTopLayer(&touch);
    EXPECT_FALSE(dialog.GetRequirement()->IsCompleted()) << "a move is no release";
    touch.type = 217;
    // The same touch object with only its type changed, so the release alone makes the difference.
    gestures.DispatchToTopLayer(&touch);
    EXPECT_TRUE(dialog.GetRequirement()->IsCompleted());
    EXPECT_EQ(1, dialog.completions);
}

} // namespace
