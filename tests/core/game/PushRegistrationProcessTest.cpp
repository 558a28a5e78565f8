/*
 * Checks how a GameProcess moves through its states and how the game drives the push registration
 * as its blocking process. The game receives the process through SetBlockingProcess, updates it
 * once per frame and frees it after its end, so the tests follow it by its state, the platform's
 * registrations and the events it sends.
 */
#include "support/game/GameFixture.h"

#include "core/events/RequirementEvent.h"
#include "core/game/PushRegistrationProcess.h"
#include "core/memory/UnitHeap.h"
#include "platform/notifications/Notifications.h"
#include "support/RecordingReceiver.h"

#include <gtest/gtest.h>

namespace {

using gametest::GameFixture;

TEST(GameProcessTest, AnEndRequestedBeforeTheFirstUpdateRunsOnlyTheEnd) {
    struct Recording : GameProcess {
        void OnStart() override { calls += "start "; }
        void OnEnd() override { calls += "end "; }
        void OnUpdate(float) override { calls += "update "; }
        bool OnEvent(twf::CoreEvent&) override { return false; }
        std::string calls;
    };
    Recording process;
    // The end is requested while the process has not started: the first update goes straight to
    // OnEnd, and the second must not call it again.
    process.RequestEnd();
    process.Update(0);
    process.Update(0);
    EXPECT_EQ("end ", process.calls);
    EXPECT_TRUE(process.IsFinished());
}

TEST_F(GameFixture, PushRegistrationLivesThreeFrames) {
    game_->FinishLoading();
    testsupport::RecordingReceiver requirements;
    requirements.recordSize = sizeof(RequirementEvent);
    game_->getEventManager().addEventReceiver(&requirements, 0, {});
    // Taken after the loading, so that registrations made until then do not count as the process's
    // own.
    const size_t registrations = platform::remoteNotificationRegistrations().size();
    auto* process = new PushRegistrationProcess();
    game_->SetBlockingProcess(process);

    game_->update();
    EXPECT_EQ(GameProcess::RUNNING, process->state);
    EXPECT_EQ(registrations + 1, platform::remoteNotificationRegistrations().size());
    game_->update();
    EXPECT_EQ(GameProcess::END_REQUESTED, process->state);
    const auto requirementType = uint16_t(RequirementEvent::GetType(game_->getEventManager()));
    auto sentRequirements = [&] {
        int count = 0;
        for (size_t i = 0; i < requirements.records.size(); ++i) {
            const auto& record = requirements.record<RequirementEvent>(i);
            // The receiver may record other events too, so both the type and the kind must match.
            if (record.type == requirementType && record.kind == 83) ++count;
        }
        return count;
    };
    EXPECT_EQ(0, sentRequirements());
    // This frame frees the process, so the pointer must not be read from here on.
    game_->update();
    EXPECT_EQ(1, sentRequirements());
    EXPECT_EQ(nullptr, game_->blockingProcess) << "freed after its third frame";
    // The receiver is a local object and has to leave the event manager before it is destroyed.
    game_->getEventManager().removeEventReceiver(&requirements);
}

// The prompt's process is the game's object: the pools hold it.
TEST_F(GameFixture, ThePushPromptsProcessComesFromThePools) {
    if (!UnitHeap::PoolsEnabled()) GTEST_SKIP() << "built without the pools";
    game_->ShowPushNotificationPrompt();
    ASSERT_NE(game_->blockingProcess, nullptr);
    EXPECT_GE(UnitHeap::PoolHolding(game_->blockingProcess), 0);
}

} // namespace
