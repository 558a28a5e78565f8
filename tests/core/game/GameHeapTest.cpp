/*
 * Checks that objects made by the game and its engine lie in UnitHeap's pools. One test runs the
 * whole application through its delegate for a fixed number of frames, then asks by address which
 * pool holds each object; the other asks the same of two process-wide objects. Both are skipped
 * when the pools are not enabled.
 */
#include "core/app/NewApp.h"
#include "core/audio/GameAudio.h"
#include "core/game/Game.h"
#include "core/memory/UnitHeap.h"
#include "engine/ui/MenuManager.h"
#include "game/scripting/ScriptFileCache.h"
#include "game/scripting/ScriptFileSource.h"
#include "game/scripting/ScriptValuePool.h"
#include "lumora/io/IFileSystem.h"
#include "lumora/scene/SceneManager.h"
#include "online/tracking/TrackingManager.h"
#include "platform/app/ApplicationMain.h"
#include "platform/apple/GameDelegate.h"
#include "support/AppFixture.h"
#include "support/EmptyGameDatabase.h"
#include "support/game/ConstantsTableReset.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

constexpr int kFrames = 60;

// Sums the assigned blocks over the pools, so one number shows whether they are in use at all.
int assignedBlocks() {
    int total = 0;
    for (int i = 0; i < UnitHeap::PoolCount(); ++i)
        total += UnitHeap::GetPoolStats(i).assigned;
    return total;
}

// The game's own start-up (its factory, the shell and the loading frames), headless.
TEST(GameHeapTest, StartUpAndSixtyFramesPutTheGamesAndTheEnginesObjectsInThePools) {
    if (!UnitHeap::PoolsEnabled()) GTEST_SKIP() << "built without the pools";
    const ConstantsTableReset constantsReset;
    testsupport::AppEnvironment environment;
    // The database has to lie in the bundle before applicationMain starts the game.
    testsupport::WriteEmptyGameDatabase(environment.bundlePath());
    // The frame limit is what lets applicationMain return, so it has to be set before the run.
    testsupport::limitRun(kFrames, ""); // no screenshot
    GameDelegate delegate(&NewApp, {"game"});
    ::testing::internal::CaptureStdout();
    const int status = platform::applicationMain(delegate);
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0);
    // The application outlives applicationMain, so its objects can still be looked up here, and
    // the test has to destroy it at the end.
    auto* game = static_cast<Game*>(GameDelegate::drivenApplication());
    ASSERT_NE(game, nullptr);

    EXPECT_EQ(UnitHeap::PoolCount(), 12);
    EXPECT_GT(assignedBlocks(), 0);
    // The game's objects.
    ASSERT_NE(game->GetMenuManager(), nullptr);
    // PoolHolding answers with a pool's index counted from zero, so pool 0 is a valid answer and a
    // negative one means no pool holds the address.
    EXPECT_GE(UnitHeap::PoolHolding(game->GetMenuManager()), 0);
    ASSERT_NE(game->GetGameAudio(), nullptr);
    EXPECT_GE(UnitHeap::PoolHolding(game->GetGameAudio()), 0);
    ASSERT_NE(game->GetLocalizationService(), nullptr);
    EXPECT_GE(UnitHeap::PoolHolding(game->GetLocalizationService()), 0);
    // The tracking library's one object, which the game makes.
    ASSERT_NE(twot::TrackingManager::GetInstance(), nullptr);
    EXPECT_GE(UnitHeap::PoolHolding(twot::TrackingManager::GetInstance()), 0);
    // The engine's.
    ASSERT_NE(game->GetSceneManager(), nullptr);
    EXPECT_GE(UnitHeap::PoolHolding(game->GetSceneManager()), 0);
    EXPECT_GE(UnitHeap::PoolHolding(game->GetSceneManager()->getRootSceneNode()), 0);
    ASSERT_NE(game->GetDeviceWrapper().GetFileSystem(), nullptr);
    EXPECT_GE(UnitHeap::PoolHolding(game->GetDeviceWrapper().GetFileSystem()), 0);
    game->destroy();
}

// The largest block of the pools: a larger object goes to the system allocator whatever made it.
constexpr size_t kLargestPoolBlock = 2048;

// The size is stored beside the address because the object's type is lost in the untyped pointer.
struct PooledObject {
    const char* name;
    const void* object;
    size_t size;
};

// Takes a reference because the address has to be that of the object itself; a copy would lie on
// the stack. The size is that of the static type T.
template <class T> PooledObject pooledObject(const char* name, const T& object) {
    return {name, &object, sizeof(T)};
}

TEST(GameHeapTest, TheGamesProcessWideObjectsLieInThePools) {
    if (!UnitHeap::PoolsEnabled()) GTEST_SKIP() << "built without the pools";
    const PooledObject objects[] = {pooledObject("ScriptValuePool", ScriptValuePool::GetInstance()),
                                    pooledObject("ScriptFileCache", GetScriptFileSource().GetCache())};
    for (const PooledObject& c : objects) {
        // Checked first, so that an object grown to 2049 bytes fails for its size and not with a
        // puzzling pool lookup.
        ASSERT_LE(c.size, kLargestPoolBlock) << c.name;
        EXPECT_GE(UnitHeap::PoolHolding(c.object), 0) << c.name;
    }
}

} // namespace
