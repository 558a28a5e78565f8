#include "core/audio/SoundManager.h"
#include "zel/core/ZelEngine.h"

#include <gtest/gtest.h>

namespace {

// The manager owns the audio engine from Init to Shutdown: the music-aware engine, ticking.
TEST(SoundManagerEngineTest, InitStartsTheEngineAndShutdownDestroysIt) {
    SoundManager sounds;
    ASSERT_TRUE(sounds.Init());
    zel::ZelEngine* engine = zel::ZelEngine::GetEngine();
    EXPECT_NE(nullptr, dynamic_cast<zel::ZelEngineMusicAware*>(engine));
    EXPECT_TRUE(engine->HasUpdateThread());
    sounds.Shutdown();
    // A fresh engine is a new one, not yet started.
    zel::ZelEngine* after = zel::ZelEngine::GetEngine();
    EXPECT_FALSE(after->HasUpdateThread());
    zel::ZelEngine::DestroyEngine();
}

TEST(SoundManagerEngineTest, SuspendingSuspendsTheEngineUntilAsManyResumptions) {
    SoundManager sounds;
    ASSERT_TRUE(sounds.Init());
    zel::ZelEngine* engine = zel::ZelEngine::GetEngine();
    EXPECT_FALSE(engine->IsSuspended());
    sounds.Suspend();
    EXPECT_TRUE(engine->IsSuspended());
    EXPECT_TRUE(sounds.IsSuspended());
    sounds.Suspend();
    sounds.Resume();
    EXPECT_TRUE(engine->IsSuspended());
    sounds.Resume();
    EXPECT_FALSE(engine->IsSuspended());
    EXPECT_FALSE(sounds.IsSuspended());
    sounds.Shutdown();
    zel::ZelEngine::DestroyEngine();
}

} // namespace
