// An audio event whose soundpack entry names a music state moves the interactive music the music
// player plays to that state, also while effects are off; other events leave it where it is.
#include "AudioFixture.h"
#include "core/audio/AudioEvent.h"
#include "core/audio/GameAudio.h"
#include "support/TestApp.h"
#include "zel/NativeFiles.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

constexpr int16_t kLevelA = 1000, kLevelB = 3000;
// The voice's ring (three buffers of 150 ms) and the emitter's hold what was decoded before a change: a
// few seconds of pulls play them out.
constexpr int kPullsThroughTheQueue = 3 * audiotest::AudioFixture::kRate / audiotest::AudioFixture::kPull;
// The music player's fade-in (constant "MusicFadeSeconds") is over after this many pulls.
constexpr int kPullsOfTheFadeIn = 20;

class MusicStateEventTest : public audiotest::AudioFixture, public ::testing::Test {
protected:
    MusicStateEventTest() {
        constants.setInt(ConstantId::MusicGroup, 2);
        constants.setFloat(ConstantId::MusicFadeSeconds, 0.1f);
        std::ofstream(dir.file("music.zln"), std::ios::binary)
            << zeltest::TwoLevelsSwitchedAtOnce(kLevelA, kLevelB, kRate);
        LoadPack("<sounds size=\"1\"><sound uid=\"0\" label=\"music\" format=\"zln\" filename=\"" +
                 dir.file("music.zln") +
                 "\" group=\"2\"/></sounds><groups size=\"3\"><group uid=\"2\" name=\"music\"/></groups>"
                 "<events size=\"4\"><event uid=\"0\" label=\"EVT_MUSIC\" type=\"playlist\" value=\"0\"/>"
                 "<event uid=\"1\" label=\"EVT_NEAR\" musicstate=\"b\"/>"
                 "<event uid=\"2\" label=\"EVT_AWAY\" musicstate=\"a\"/>"
                 "<event uid=\"3\" label=\"EVT_OTHER\"/></events>");
        audio = std::make_unique<GameAudio>(sounds);
        audio->SetMusicVolume(1.0f, true);
        sounds.Update(0);
        audio->GetMusicPlayer().Play("EVT_MUSIC");
    }

    // The left channel's last sample after the pulls.
    int16_t LevelAfter(int pulls) {
        std::vector<int16_t> block;
        for (int pull = 0; pull < pulls; ++pull)
            block = TickAndPull();
        return block.size() >= 2 ? block[block.size() - 2] : 0;
    }
    void Send(const char* name) {
        core::audio::AudioEvent event(name);
        audio->onEvent(event);
    }

    testsupport::TestApp app; // its event manager numbers the audio event's type
    std::unique_ptr<GameAudio> audio;
};

TEST_F(MusicStateEventTest, TheEventsMusicStateMovesTheMusicAndOthersLeaveIt) {
    const int16_t heardA = LevelAfter(kPullsOfTheFadeIn);
    ASSERT_GT(heardA, 0) << "the music plays";
    Send("EVT_OTHER"); // names no state
    EXPECT_EQ(heardA, LevelAfter(kPullsThroughTheQueue));
    Send("EVT_NEAR");
    EXPECT_NEAR(LevelAfter(kPullsThroughTheQueue), heardA * kLevelB / kLevelA, 3);
    Send("EVT_AWAY");
    EXPECT_EQ(heardA, LevelAfter(kPullsThroughTheQueue));
}

TEST_F(MusicStateEventTest, WithEffectsOffTheMusicStillFollowsTheEvents) {
    const int16_t heardA = LevelAfter(kPullsOfTheFadeIn);
    ASSERT_GT(heardA, 0);
    audio->DisableSoundEffects();
    Send("EVT_NEAR");
    EXPECT_NEAR(LevelAfter(kPullsThroughTheQueue), heardA * kLevelB / kLevelA, 3);
}

} // namespace
