/*
 * Checks when the frame rebuilds the static batch of the scene. A request is a flag outside the
 * scene, raised by the game mode or directly, and the next frame answers any number of requests
 * with one rebuild and lowers the flag. The tests count rebuilds by the line each one prints and
 * look at the batch node that results.
 */
#include "support/game/GameFrameFixture.h"

#include "engine/scene/GameSceneManager.h"
#include "game/modes/GameMode.h"
#include "lumora/scene/BatchSceneNode.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Compared as a whole with each printed text, so it must match exactly, line end included.
const std::string kRebuildLine =
    "------------------------------------------------------------------ UpdateBatch\n";

// The game's frame over a game scene manager whose static batch is set up (and empty).
class GameBatchDrawTest : public gametest::GameFrameFixture {
protected:
    void SetUp() override {
        GameFrameFixture::SetUp();
        scene_ = new GameSceneManager(driver_, nullptr, new lumora::scene::CSceneGraphCuller());
        game_->UseScene(scene_.get());
        loadWithDoubles();
        // The state replaced here takes its batch with it: the batch starts for the new one.
        game_->SetGameMode(mode_ = new gametest::RecordingGameMode(*game_, log_));
        ASSERT_TRUE(scene_->InitStaticBatching());
        // The request does not belong to the scene made here, so one left over would cause a
        // rebuild in the first frame.
        ClearBatchUpdateRequest();
    }
    void TearDown() override {
        ClearBatchUpdateRequest();
        // The batch is released and the game let go of the scene before the base fixture takes
        // down what both rely on.
        scene_->ReleaseStaticBatch();
        game_->UseScene(nullptr);
        GameFrameFixture::TearDown();
    }

    // The frame's batch rebuilds.
    long rebuildsIn(const testsupport::LogCapture& log) const {
        const std::vector<std::string> printed = log.textsOf(twf::kStandardOutput);
        return std::count(printed.begin(), printed.end(), kRebuildLine);
    }

    boost::intrusive_ptr<GameSceneManager> scene_;
    gametest::RecordingGameMode* mode_ = nullptr;
};

TEST_F(GameBatchDrawTest, TwoRequestsInOneFrameRebuildOnceBeforeTheSceneIsDrawn) {
    {
        testsupport::LogCapture log;
        frame();
        EXPECT_EQ(0, rebuildsIn(log)) << "no request, no rebuild";
    }
    // Setting up batching makes no node; the first rebuild does.
    EXPECT_EQ(nullptr, scene_->GetBatchNode());
    // Asks in both ways within the same frame, yet one rebuild must serve them.
    mode_->UpdateBatch();
    RequestBatchUpdate();
    {
        testsupport::LogCapture log;
        frame();
        EXPECT_EQ(1, rebuildsIn(log));
    }
    EXPECT_FALSE(IsBatchUpdateRequested());
    const boost::intrusive_ptr<lumora::scene::CBatchSceneNode> built = scene_->GetBatchNode();
    ASSERT_NE(nullptr, built);
    EXPECT_EQ(scene_->getRootSceneNode(), built->getParent());
    {
        testsupport::LogCapture log;
        frame();
        EXPECT_EQ(0, rebuildsIn(log));
    }
    // The same node as before, not merely an equal one: a frame without a request leaves the batch
    // untouched.
    EXPECT_EQ(built, scene_->GetBatchNode());
}

} // namespace
