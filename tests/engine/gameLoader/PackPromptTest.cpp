/*
 * Checks the prompt that a watching FSM_DownloadFile brings up when its download stalls and the
 * service is gone. StalledMachine steps a real download to its stall, LoseConnection moves the
 * test clock past the limit, and Answer posts the player's button as a Flash command. The
 * machine's wishes about the prompt and the input reach gestures_ only through DownloadPrompts in
 * Frame, so a test calls Frame before it looks at either. Input starts disabled and has to be
 * disabled again however the prompt goes away.
 */
#include "engine/PackFixture.h"

#include "core/constants/ConstantsTable.h"
#include "core/input/GestureManager.h"
#include "core/input/InputSources.h"
#include "engine/gameLoader/DownloadPrompts.h"
#include "engine/gameLoader/FSM_DownloadFile.h"
#include "engine/gameLoader/GenericPromptShowEvent.h"
#include "engine/ui/FlashScriptCommandEvent.h"

namespace {

using packtest::AdvanceClock;
using packtest::PackTest;
using packtest::Sha256Hex;
using testsupport::HttpReply;

// Gesture time stands still at zero, so no gesture can come about through time passing during a
// test.
struct StillPromptClock : GestureClock {
    float GetGestureSeconds() const override { return 0.0f; }
};

// A download that stalls after its first bytes, watched for stalls, while input is disabled (as
// during loading): the prompt enables it, and every way out disables it again.
class PackPromptTest : public PackTest {
protected:
    PackPromptTest() {
        WritePacks({{"PACK_A", 1, 0}});
        HttpReply data = HttpReply::With(200, std::string(50000, 's'));
        data.stallAfter = 2000;
        // The hash is that of all 50,000 bytes, so a download that resumes after the stall is
        // accepted as the real pack.
        server_.Route("GET", AssetPath("PACK_A") + "/hash", HttpReply::With(200, Sha256Hex(data.body)));
        server_.Route("HEAD", AssetPath("PACK_A"), data);
        server_.Route("GET", AssetPath("PACK_A"), data);
        gestures_.DisableInput();
    }
    // The body of this destructor runs before the base class is torn down, while server_ can still
    // be used.
    ~PackPromptTest() override { server_.ReleaseStalls(); }

    std::unique_ptr<FSM_DownloadFile> StalledMachine() {
        auto machine = std::make_unique<FSM_DownloadFile>(clientId_);
        machine->SetPack("PACK_A", "PACK_A");
        machine->SetReachabilityTimeout(5000);
        machine->SetWatchProgress(true);
        // Stalled once every byte sent before the stall has come in: 2,000 of 50,000.
        EXPECT_TRUE(testsupport::WaitUntil([&] {
            machine->OnUpdate();
            return machine->GetState() == FSM_DownloadFile::STATE_DOWNLOADING &&
                   machine->GetProgressPercent() == 4;
        }));
        machine->OnUpdate(); // takes in the count
        return machine;
    }

    // A stall of more than five seconds with the service gone: the prompt comes up.
    void LoseConnection(FSM_DownloadFile& machine) {
        // The service has to be gone before the step that notices the stall. One millisecond over
        // the limit is needed, since exactly kStallMs does not count as a stall.
        TakeServiceDown();
        AdvanceClock(FSM_DownloadFile::kStallMs + 1);
        machine.OnUpdate();
        Frame();
    }

    void Answer(const char* button) {
        engine::swf::FlashScriptCommandEvent answer("GenericPrompt", button, 0);
        // The event type is set by hand to the number that Events() gives this class, the same one
        // the tests use to look the event up.
        answer.type = uint16_t(engine::swf::FlashScriptCommandEvent::GetType(Events()));
        // Names the prompt being answered, with the same id the show event carries.
        answer.SetText("connectionLostFL");
        Events().postEvent(answer);
        Frame();
    }

    // What the Game's frame does with the machines' calls.
    void Frame() {
        // Events go first, so that what a machine decides on receiving an answer is applied in the
        // same frame.
        Events().dispatchQueuedEvents();
        // Apply stands on the left of the || so that it runs in each frame; the other way round it
        // would be skipped once promptClosed_ is true.
        promptClosed_ = DownloadPrompts::GetInstance().Apply(&gestures_) || promptClosed_;
    }

    twf::EventManager events_;
    StillPromptClock clock_;
    // Built from clock_ and events_, so it must be declared after them: members are initialised in
    // the order of their declaration.
    GestureManager gestures_{clock_, events_};
    bool promptClosed_ = false;
};

TEST_F(PackPromptTest, AStallWithTheServiceGoneShowsTheConnectionLostPrompt) {
    auto machine = StalledMachine();
    AdvanceClock(FSM_DownloadFile::kStallMs);
    machine->OnUpdate();
    Frame();
    EXPECT_TRUE(Delivered<GenericPromptShowEvent>(GenericPromptShowEvent::GetType(Events())).empty())
        << "five seconds are not yet a stall";

    LoseConnection(*machine);
    const auto prompts = Delivered<GenericPromptShowEvent>(GenericPromptShowEvent::GetType(Events()));
    ASSERT_EQ(1u, prompts.size());
    EXPECT_STREQ("connectionLostFL", prompts[0].promptId);
    // The table number sits above the low 16 bits: 0x10000 for table 1 plus 0xB2, which is 178.
    EXPECT_EQ(0x100B2u, prompts[0].textIds[0]); // table 1, entry 178
    EXPECT_EQ(0x1009Cu, prompts[0].textIds[1]); // 156
    EXPECT_EQ(0x100A0u, prompts[0].textIds[2]); // 160
    EXPECT_EQ(ConstantsTable::GetInstance().Get(ConstantId::PromptTitle).GetString(), prompts[0].extra);
    EXPECT_TRUE(gestures_.IsInputEnabled()) << "the prompt needs input";

    // A second full stall passes with the prompt still unanswered and must not bring up another
    // one.
    machine->OnUpdate();
    AdvanceClock(FSM_DownloadFile::kStallMs + 1);
    machine->OnUpdate();
    Frame();
    EXPECT_EQ(1u, Delivered<GenericPromptShowEvent>(GenericPromptShowEvent::GetType(Events())).size())
        << "one prompt while it is up";
}

TEST_F(PackPromptTest, YesWaitsOnAndAnotherAnswerFailsThePack) {
    auto machine = StalledMachine();
    LoseConnection(*machine);
    Answer("Yes");
    EXPECT_FALSE(gestures_.IsInputEnabled()) << "the disable counter is back where it began";
    machine->OnUpdate();
    EXPECT_EQ(FSM_DownloadFile::STATE_DOWNLOADING, machine->GetState()) << "waiting on";

    // After "Yes" a new stall of full length is needed before the question comes back.
    AdvanceClock(FSM_DownloadFile::kStallMs + 1);
    machine->OnUpdate();
    Frame();
    EXPECT_TRUE(gestures_.IsInputEnabled()) << "the stall goes on: asked again";
    Answer("No");
    ASSERT_TRUE(RunToEnd(*machine));
    EXPECT_EQ(FSM_DownloadFile::STATE_FAILED, machine->GetState());
    // The prompt is already answered, so destroying the machine now must leave the input disabled.
    machine.reset();
    Frame();
    EXPECT_FALSE(gestures_.IsInputEnabled());
}

TEST_F(PackPromptTest, BytesThatComeAgainCloseThePrompt) {
    auto machine = StalledMachine();
    LoseConnection(*machine);
    // The remaining 48,000 bytes arrive over the connection that is still open, so the download
    // completes although the service was taken down for new requests.
    server_.ReleaseStalls();
    ASSERT_TRUE(RunToEnd(*machine));
    Frame();
    EXPECT_TRUE(promptClosed_);
    EXPECT_FALSE(gestures_.IsInputEnabled());
    EXPECT_EQ(FSM_DownloadFile::STATE_DONE, machine->GetState());
}

TEST_F(PackPromptTest, AnAnswerGoesOnlyToTheMachineWhosePromptIsUp) {
    auto second = std::make_unique<FSM_DownloadFile>(clientId_);
    second->SetWatchProgress(true);
    Answer("No");
    EXPECT_EQ(1u, Delivered<engine::swf::FlashScriptCommandEvent>(
                      engine::swf::FlashScriptCommandEvent::GetType(Events()))
                      .size())
        << "with no prompt up the answer passes on to other receivers";

    auto machine = StalledMachine();
    LoseConnection(*machine);
    // Drops the record of the first answer, so that the emptiness check below speaks of the second
    // one only.
    receiver_.records.clear();
    Answer("No");
    EXPECT_TRUE(Delivered<engine::swf::FlashScriptCommandEvent>(
                    engine::swf::FlashScriptCommandEvent::GetType(Events()))
                    .empty())
        << "taken by the machine whose prompt was up";
    // The first step of this machine. Had it taken the "No" as its own, it would not arrive at the
    // probe.
    second->OnUpdate();
    EXPECT_EQ(FSM_DownloadFile::STATE_PROBE, second->GetState()) << "the other machine goes on";
    machine->OnUpdate();
    machine->OnUpdate();
    EXPECT_EQ(FSM_DownloadFile::STATE_FAILED, machine->GetState());
    EXPECT_FALSE(gestures_.IsInputEnabled());
}

TEST_F(PackPromptTest, AMachineDestroyedWithItsPromptUpDisablesInputAgain) {
    auto machine = StalledMachine();
    LoseConnection(*machine);
    ASSERT_TRUE(gestures_.IsInputEnabled());
    // No answer was given, so the destruction itself has to withdraw the prompt; the Frame after
    // it carries that out on gestures_.
    machine.reset();
    Frame();
    EXPECT_FALSE(gestures_.IsInputEnabled());
}

} // namespace
