// Requirements listen only from the goal manager's update, count the events of their kinds, complete
// once and tell their owner.
#include "game/GoalsFixture.h"

#include "core/events/RequirementEvent.h"
#include "engine/save/SaveArchive.h"
#include "lumora/core/Printer.h"
#include "support/ArchiveReadBack.h"
#include "support/CapturingLogger.h"

namespace {

using gametest::CountingOwner;

constexpr int32_t kCareDone = 3;
constexpr int32_t kRecover = 16;

// Adds nothing to the fixture; its own name groups the tests. They share one pattern: make a
// requirement inside a counting owner, activate it, run an update so that it listens, send events,
// then compare its progress with what the owner was told.
class RequirementBaseTest : public gametest::GoalsFixture {};

TEST_F(RequirementBaseTest, ListeningStartsAtTheNextUpdateAndACompletedOneCountsOnUntilTheNext) {
    CountingOwner owner(make("GoalStart_Recover", "2"));
    RequirementBase& requirement = *owner.GetRequirement();
    // Activation only queues the requirement; the next update makes it listen.
    requirement.Activate(game_->goals);
    send(kRecover);
    EXPECT_EQ(0, requirement.GetProgress()) << "not listening before the update";
    update();
    EXPECT_EQ(1, owner.listenings);
    send(kRecover);
    // The second counted event reaches the target of 2, so the owner is told here.
    send(kRecover);
    EXPECT_EQ(1, owner.completions);
    send(kRecover);
    EXPECT_EQ(3, requirement.GetProgress()) << "the frame's later events still reach it";
    EXPECT_EQ(1, owner.completions) << "it completes once";
    // Stopping is queued like starting, so this update is what ends the counting at 3.
    update();
    send(kRecover);
    EXPECT_EQ(3, requirement.GetProgress()) << "stopped at the update";
}

// A requirement asks the queue it was activated through, whatever goals the Game holds: it starts,
// stops and is forgotten there.
TEST_F(RequirementBaseTest, ARequirementStartsAndStopsThroughTheQueueItWasActivatedThrough) {
    // A second manager beside the one held by the Game. The fixture's update() drives only the
    // Game's, so each queue can be advanced on its own.
    GoalManager own;
    CountingOwner owner(make("GoalStart_Recover", "1"));
    RequirementBase& requirement = *owner.GetRequirement();
    requirement.Activate(own);
    update();
    EXPECT_EQ(0, owner.listenings) << "the Game's goals were not asked";
    own.Update(0.0f);
    EXPECT_EQ(1, owner.listenings);
    send(kRecover);
    EXPECT_EQ(1, owner.completions);
    // The requirement completed at 1, yet it still counts the next event because its own manager
    // has not been updated since.
    update();
    send(kRecover);
    EXPECT_EQ(2, requirement.GetProgress()) << "the Game's goals were not asked to stop it";
    own.Update(0.0f);
    send(kRecover);
    EXPECT_EQ(2, requirement.GetProgress()) << "its own queue stopped it";
}

TEST_F(RequirementBaseTest, AHomeOnlyRequirementIgnoresItsKindDuringAVisit) {
    CountingOwner home(make("GoalStart_Recover", "5"));
    // The target of 9 stays out of reach, so the requirement is still open when its progress is
    // read.
    CountingOwner anywhere(make("GoalStart_Level", "9"));
    home.GetRequirement()->Activate(game_->goals);
    anywhere.GetRequirement()->Activate(game_->goals);
    update();
    game_->gameStateKind = 1;
    send(kRecover);
    // For this class the event's value becomes the progress: one event carrying 4 gives 4, not 1.
    send(32, 4);
    EXPECT_EQ(0, home.GetRequirement()->GetProgress());
    EXPECT_EQ(4, anywhere.GetRequirement()->GetProgress());
    game_->gameStateKind = 0;
    send(kRecover);
    // The visit did not end the listening; the same requirement counts again once the state is
    // back at home.
    EXPECT_EQ(1, home.GetRequirement()->GetProgress());
}

TEST_F(RequirementBaseTest, ActivatingTwiceBeforeTheUpdateRegistersOnce) {
    CountingOwner owner(make("GoalStart_Recover", "5"));
    owner.GetRequirement()->Activate(game_->goals);
    owner.GetRequirement()->Activate(game_->goals);
    update();
    send(kRecover);
    // A double registration would deliver the single event twice and give 2.
    EXPECT_EQ(1, owner.GetRequirement()->GetProgress());
}

TEST_F(RequirementBaseTest, ARestoredProgressCompletesAboveTheTargetAtOnceAndAtItWithTheNextEvent) {
    // Both rows use a target of 5. Activation completes only a progress above it, so 5 stays open
    // and 6 completes at once.
    for (const auto& [progress, atOnce] : {std::pair<int32_t, bool>{5, false}, {6, true}}) {
        SCOPED_TRACE(progress);
        // The flag selects the direction: true for the archive that is written, false for the one
        // Load reads from. ReadBack carries the stream from one to the other.
        SaveArchive written(true);
        written.Apply(SaveArchive::Stream6).WriteBool(false).WriteInt(progress);
        SaveArchive archive(false);
        testsupport::ReadBack(written, 6, SaveArchive::Stream6, archive);
        CountingOwner owner(make("GoalStart_Recover", "5"));
        owner.GetRequirement()->Load(archive);
        owner.GetRequirement()->Activate(game_->goals);
        EXPECT_EQ(atOnce, owner.GetRequirement()->IsCompleted());
        update();
        // In the first row this takes the progress from 5 to 6 and completes it; in the second it
        // was complete already.
        send(kRecover);
        EXPECT_TRUE(owner.GetRequirement()->IsCompleted());
        // Stops the completed requirement before its owner goes out of scope at the end of the
        // pass.
        update();
    }
}

TEST_F(RequirementBaseTest, TheProgressTextShowsTheTargetOnBothSidesOnceReached) {
    CountingOwner single(make("GoalStart_Recover", "1"));
    // A target of 1 has no steps worth showing, so the text is empty.
    EXPECT_EQ("", single.GetRequirement()->GetProgressText());
    CountingOwner five(make("GoalStart_Recover", "5"));
    five.GetRequirement()->Activate(game_->goals);
    update();
    send(kRecover);
    EXPECT_EQ("1/5", five.GetRequirement()->GetProgressText());
    // Completed by hand with only one event counted: the text must show the target, not 1/5.
    five.GetRequirement()->Complete();
    EXPECT_EQ("5/5", five.GetRequirement()->GetProgressText());
}

TEST_F(RequirementBaseTest, AMalformedNumberIsLoggedAndReadsZero) {
    // Must exist before the requirement is made, because the message is logged while the parameter
    // is read.
    testsupport::CapturingLogger logger;
    CountingOwner owner(make("GoalStart_Recover", "five"));
    // The bad text neither throws nor prevents the requirement from being created; its target is
    // simply 0.
    EXPECT_EQ(0, owner.GetRequirement()->GetTarget());
    bool logged = false;
    for (const auto& entry : logger.entries)
        logged = logged || entry.text.find("bad lexical cast: source type value could not be interpreted as "
                                           "target") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(RequirementBaseTest, KindsOfNoListeningRequirementReachNobody) {
    CountingOwner owner(make("GoalStart_MonsterName_SpecificNeed_Xtimes", "ANY", "ANY", "2"));
    owner.GetRequirement()->Activate(game_->goals);
    update();
    send(kRecover);
    send(kCareDone, "mon_a", "eat");
    // Two events were sent and one counted: the recovery is of a kind this requirement does not
    // listen to.
    EXPECT_EQ(1, owner.GetRequirement()->GetProgress());
}

} // namespace
