#pragma once

#include "FakeEngineClock.h"
#include "GameDoubles.h"
#include "support/EmptyGameDatabase.h"

#include "core/constants/ConstantsTable.h"
#include "support/AppFixture.h"
#include "support/RecordingReceiver.h"

#include <gtest/gtest.h>

#include <string>

namespace gametest {

// A Game without init over the recording doubles: its frames log what they run.
class GameFrameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::WriteEmptyGameDatabase(environment_.bundlePath());
        // The frames run on the empty constants table, whatever an earlier game of the process loaded.
        ConstantsTable::GetInstance().Clear();
        game_ = new TestGame();
        driver_ = new RecordingDriver(log_);
        game_->UseDriver(driver_.get());
        frameType_ = game_->getEventManager().registerEventType(frameSlot_, "test::FrameEvent",
                                                                sizeof(twf::CoreEvent));
        framework_.onRecord = [this](twf::CoreEvent& event) {
            if (event.type == frameType_) log_.push_back("framework");
        };
        game_->getEventManager().addEventReceiver(&framework_, 300, {});
    }
    void TearDown() override {
        if (game_) {
            game_->getEventManager().removeEventReceiver(&framework_);
            game_->destroy();
        }
        ConstantsTable::GetInstance().Clear();
    }

    // One frame with a queued record that the framework update delivers.
    void frame() {
        twf::CoreEvent mark{static_cast<uint16_t>(frameType_), 0};
        game_->getEventManager().postEvent(mark);
        game_->update();
    }

    void loadWithDoubles() {
        game_->FinishLoading();
        game_->SetGameMode(new RecordingGameMode(*game_, log_));
        delete game_->hud;
        game_->hud = new RecordingHud(log_);
        delete game_->menuManager;
        game_->menuManager = new RecordingMenuManager(log_);
        log_.clear();
    }

    gametest::FakeEngineClock clock_{5000000};
    testsupport::AppEnvironment environment_;
    CallLog log_;
    TestGame* game_ = nullptr;
    boost::intrusive_ptr<RecordingDriver> driver_;
    testsupport::RecordingReceiver framework_;
    int32_t frameSlot_ = -1;
    int32_t frameType_ = -1;
};

} // namespace gametest
