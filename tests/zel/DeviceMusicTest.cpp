// The music-aware core over the scripted device music: its playback fades the game's music groups out
// and back, a raised music group pauses it, notifications and the poll become one command each, and
// one music-library query runs at a time.
#include "ManualClock.h"
#include "ScriptedOutputScope.h"
#include "platform/music/ScriptedDeviceMusic.h"
#include "zel/core/ZelEngine.h"
#include "zel/core/ZelEngineInternal.h"
#include "zel/core/ZelTime.h"
#include "zel/media/MediaQueryTask.h"
#include "zel/media/ZelEngineInternalMusicAware.h"
#include "zel/media/ZelMediaPlayer.h"

#include "support/WebToolsFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace zel;
using platform::ScriptedDeviceMusic;

// Group numbers serve as bit positions in the masks: group 2 is 1u << 2 = 4.
constexpr int32_t kMusicGroup = 2;
constexpr int32_t kEffectsGroup = 3;
constexpr float kTick = 0.05f;

// Runs the engine and the media player without their threads, so that work happens when a test
// calls Run() or Tick(). The scripted device is in place before the engine is initialised.
class DeviceMusicTest : public ::testing::Test {
protected:
    DeviceMusicTest() {
        auto scripted = std::make_unique<ScriptedDeviceMusic>();
        // The raw pointer is taken before ownership moves to the platform; it stays good until the
        // destructor installs the previous device again.
        music = scripted.get();
        previous_ = platform::installDeviceMusic(std::move(scripted));
        zeltest::g_manualNow = 10.0;
        SetTimeSource(&zeltest::manualClock);
        engine = ZelEngineMusicAware::GetEngine();
        engine->Initialize();
        engine->StopUpdateThread();
        // The cast gives null if the core is of another type; the first test asserts on that, and
        // the line below allows for it.
        core = dynamic_cast<ZelEngineInternalMusicAware*>(ZelEngineInternal::GetInstance());
        if (core && core->GetMediaPlayer()) core->GetMediaPlayer()->StopThread();
        engine->SetUserMusicGroupMask(1u << kMusicGroup);
    }
    ~DeviceMusicTest() override {
        // The engine goes first, while the clock and the device it was started with are still
        // installed.
        ZelEngine::DestroyEngine();
        SetTimeSource(nullptr);
        platform::installDeviceMusic(std::move(previous_));
    }
    // Engine ticks over the seconds.
    void Run(float seconds) {
        // The slack absorbs rounding: 0.05 added four times may fall just short of 0.2, and a
        // fifth tick would then run.
        for (float done = 0.0f; done < seconds - 1e-4f; done += kTick) {
            zeltest::g_manualNow += kTick;
            ZelEngine::Update(engine, nullptr);
        }
    }
    // The device reports a state from its own thread; the media thread's tick passes it on.
    void Report(int state) {
        std::thread device([&] {
            music->setPlaybackState(state);
            music->notify(platform::kMusicStateChanged);
        });
        // Joining before the tick guarantees that the state and its notification are in place when
        // the media player looks.
        device.join();
        media()->Tick();
    }
    ZelMediaPlayer* media() { return core->GetMediaPlayer(); }

    // As a member it is built before the constructor's body starts the engine and destroyed after
    // the destructor's body has ended it.
    zeltest::ScriptedOutputScope scope_;
    ScriptedDeviceMusic* music = nullptr;
    ZelEngine* engine = nullptr;
    ZelEngineInternalMusicAware* core = nullptr;

private:
    std::unique_ptr<platform::DeviceMusic> previous_;
};

TEST_F(DeviceMusicTest, DevicePlaybackFadesTheMusicGroupOutOverHalfASecondAndBack) {
    ASSERT_NE(core, nullptr);
    ASSERT_NE(media(), nullptr);
    Report(platform::kMusicPlaying);
    EXPECT_TRUE(core->IsDeviceMusicPlaying());
    Run(kTick); // the tick that ducks starts the fade and advances it
    EXPECT_TRUE(core->IsDucked());
    Run(0.2f);
    // 0.25 s of the 0.5 s fade have passed. One tick moves the gain by 0.1, so the tolerance is
    // less than a tick's worth.
    EXPECT_NEAR(core->GetCombinedGain(kMusicGroup), 0.5f, 0.06f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(core->GetCombinedGain(kMusicGroup), 0.0f);
    EXPECT_FLOAT_EQ(core->GetCombinedGain(kEffectsGroup), 1.0f);

    // Raised meanwhile: the device player is asked to pause, the gain waits for the restore.
    engine->SetGroupGain(1u << kMusicGroup, 0.8f, 0.0f);
    engine->SetGroupGain(1u << kEffectsGroup, 0.3f, 0.0f);
    Run(kTick);
    EXPECT_FLOAT_EQ(core->GetCombinedGain(kMusicGroup), 0.0f);
    EXPECT_FLOAT_EQ(core->GetCombinedGain(kEffectsGroup), 0.3f);
    // The request to the device is made by the media player's tick, not by the engine's.
    media()->Tick();
    EXPECT_EQ(music->pauseRequests(), 1);
    // Passes on whatever state the pause request left the device in.
    Report(music->playbackState());
    EXPECT_FALSE(core->IsDeviceMusicPlaying());
    Run(0.6f);
    EXPECT_FALSE(core->IsDucked());
    // The fade back ends at the 0.8 asked for while ducked, not at the 1.0 from before.
    EXPECT_FLOAT_EQ(core->GetCombinedGain(kMusicGroup), 0.8f);
    EXPECT_FLOAT_EQ(core->GetCombinedGain(kEffectsGroup), 0.3f);
}

TEST_F(DeviceMusicTest, SeekingCountsAsPlayingAndAnInterruptionDoesNot) {
    // Expected values alternate, so a report that got lost would leave the previous answer and
    // fail.
    const struct {
        int state;
        bool playing;
    } cases[] = {{platform::kMusicSeekingForward, true},
                 {platform::kMusicInterrupted, false},
                 {platform::kMusicSeekingBackward, true},
                 {platform::kMusicStopped, false}};
    for (const auto& c : cases) {
        Report(c.state);
        EXPECT_EQ(core->IsDeviceMusicPlaying(), c.playing) << c.state;
    }
}

TEST_F(DeviceMusicTest, ThreeNotificationsLeaveOneStateCommand) {
    std::thread device([&] {
        for (int i = 0; i < 3; ++i)
            music->notify(platform::kMusicStateChanged);
    });
    // No media tick follows, so the commands are still queued and can be counted.
    device.join();
    EXPECT_EQ(media()->CountCommands(ZelMediaPlayer::kStateChanged), 1u);
}

TEST_F(DeviceMusicTest, AfterALibraryChangeThePollSeesTheStates) {
    // A library change switches the player from notifications to polling.
    music->notify(platform::kMusicLibraryChanged);
    media()->Tick();
    EXPECT_TRUE(media()->IsPollEnabled());
    music->setPlaybackState(platform::kMusicPlaying);
    music->notify(platform::kMusicStateChanged);
    EXPECT_EQ(media()->CountCommands(ZelMediaPlayer::kStateChanged), 0u) << "notifications went on";
    media()->Tick(); // the poll's first command
    EXPECT_TRUE(core->IsDeviceMusicPlaying());
    music->setPlaybackState(platform::kMusicPaused);
    // 0.5 s after the first poll is too early; the 0.6 s added below makes 1.1 s, past the
    // one-second interval.
    zeltest::g_manualNow += 0.5;
    media()->Tick();
    EXPECT_TRUE(core->IsDeviceMusicPlaying()) << "polled before its second";
    zeltest::g_manualNow += 0.6;
    media()->Tick();
    EXPECT_FALSE(core->IsDeviceMusicPlaying());
}

TEST_F(DeviceMusicTest, OneQueryRunsAtATime) {
    music->setListing(platform::kSongsQuery, {"song"});
    // Held queries stay running until released, which makes the overlap certain instead of a
    // matter of timing.
    music->holdQueries(true);
    std::mutex mutex;
    MediaCollections songs, albums;
    MediaQueryTask songsTask, albumsTask;
    ASSERT_EQ(StartSongsQuery(songsTask, &songs, &mutex), 1);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return music->queriesStarted() > 0; }));
    // 0 means refused because the songs query still runs; a started query returns 1.
    EXPECT_EQ(StartAlbumsQuery(albumsTask, &albums, &mutex), 0);
    music->holdQueries(false);
    JoinMediaQuery(songsTask);
    // Read after the join, when the query's thread can no longer be writing the result.
    EXPECT_EQ(songs, (MediaCollections{"song"}));
    EXPECT_FALSE(IsMediaQueryRunning());
    // A result thrown away while the query runs; an empty listing leaves its slot alone.
    music->holdQueries(true);
    ASSERT_EQ(StartSongsQuery(songsTask, &songs, &mutex), 1);
    DiscardMediaQueryResult();
    // Changed while the query is held, so a result that was not discarded could show up as
    // "other".
    music->setListing(platform::kSongsQuery, {"other"});
    music->holdQueries(false);
    JoinMediaQuery(songsTask);
    EXPECT_EQ(songs, (MediaCollections{"song"}));
    // No listing was set for albums, so the query finds nothing and "kept" must survive.
    albums = {"kept"};
    ASSERT_EQ(StartAlbumsQuery(albumsTask, &albums, &mutex), 1);
    JoinMediaQuery(albumsTask);
    EXPECT_EQ(albums, (MediaCollections{"kept"}));
}

TEST(DeviceMusicBaseEngineTest, ThePlainEngineAsksNothingOfTheDevice) {
    auto scripted = std::make_unique<ScriptedDeviceMusic>();
    ScriptedDeviceMusic* music = scripted.get();
    auto previous = platform::installDeviceMusic(std::move(scripted));
    {
        zeltest::ScriptedOutputScope scope;
        ZelEngine* engine = ZelEngine::GetEngine();
        engine->Initialize();
        engine->PauseUserMusic();
        // Checked while the engine still exists; after DestroyEngine() a null would prove nothing.
        EXPECT_EQ(ZelMediaPlayer::PeekInstance(), nullptr);
        ZelEngine::DestroyEngine();
    }
    // Read before the next install, which takes the scripted device out and drops it.
    EXPECT_EQ(music->pauseRequests(), 0);
    platform::installDeviceMusic(std::move(previous));
}

} // namespace
