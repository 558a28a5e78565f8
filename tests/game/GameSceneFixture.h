#pragma once

#include "support/game/GameFixture.h"

#include "engine/scene/GameSceneManager.h"
#include "game/modes/GameMode.h"
#include "lumora/scene/ICuller.h"

namespace gametest {

// The GameFixture's Game over a game scene manager whose driver records its calls; a batch rebuild a
// test asked for is forgotten at its end.
class GameSceneFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        driver_ = new RecordingDriver(calls_);
        scene_ = new GameSceneManager(driver_, nullptr, new lumora::scene::CSceneGraphCuller());
        game_->UseScene(scene_.get());
    }
    void TearDown() override {
        ClearBatchUpdateRequest();
        game_->UseScene(nullptr);
        GameFixture::TearDown();
    }

    CallLog calls_;
    boost::intrusive_ptr<RecordingDriver> driver_;
    boost::intrusive_ptr<GameSceneManager> scene_;
};

} // namespace gametest
