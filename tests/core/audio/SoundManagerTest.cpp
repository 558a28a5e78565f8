// The sound manager on a started engine: soundpack banks, audio events through the game audio, the data
// cache, the master volume kept from before the engine, and the music player's track changes.
#include "AudioFixture.h"
#include "core/audio/AudioEvent.h"
#include "core/audio/GameAudio.h"
#include "core/audio/MusicPlayer.h"
#include "support/TestApp.h"
#include "zel/core/ZelEngine.h"
#include "zel/core/ZelRandom.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The number every draw returns. It keeps its value from test to test, so a test that depends on a
// draw must set it first.
int32_t g_random = 0;
// A plain function, because the random source is set as a function pointer and can carry no state
// of its own; hence the global.
int32_t FixedRandom() {
    return g_random;
}

class SoundManagerTest : public audiotest::AudioFixture, public ::testing::Test {
protected:
    SoundManagerTest() {
        zel::SetRandomSource(&FixedRandom);
        constants.setInt(ConstantId::MusicGroup, 2);
        // Without a fade, a change of track or an interlude needs no extra time in the music
        // tests.
        constants.setFloat(ConstantId::MusicFadeSeconds, 0.0f);
        const std::string tone = WriteTone("tone.wav", 440.0, 0.5, 0.5);
        const std::string shortTone = WriteTone("short.wav", 330.0, 0.5, 0.1);
        // Sound 1 names a file that is never written, so EVT_BROKEN is a known event whose data
        // can't load. EVT_X and EVT_INTERLUDE share the 0.5 s tone, and EVT_TRACK carries 10 and
        // 20 as the bounds of its pause in seconds.
        LoadPack(
            "<sounds size=\"3\"><sound uid=\"0\" label=\"tone\" format=\"pcm\" filename=\"" + tone +
            "\" group=\"1\" bank=\"1\"/><sound uid=\"1\" label=\"broken\" format=\"pcm\" "
            "filename=\"missing.wav\" group=\"1\"/><sound uid=\"2\" label=\"short\" format=\"pcm\" "
            "filename=\"" +
            shortTone +
            "\" group=\"2\"/></sounds>"
            "<groups size=\"2\"><group uid=\"0\"/><group uid=\"1\" pos3d=\"no\"/><group uid=\"2\"/></groups>"
            "<banks size=\"1\"><bank uid=\"1\" maxplaybacks=\"4\"/></banks>"
            "<events size=\"4\"><event uid=\"0\" label=\"EVT_X\" type=\"playlist\" value=\"0\"/>"
            "<event uid=\"1\" label=\"EVT_BROKEN\" type=\"playlist\" value=\"1\"/>"
            "<event uid=\"2\" label=\"EVT_TRACK\" type=\"playlist\" value=\"2\" customparam=\"10;20\" "
            "customparamqty=\"2\"/><event uid=\"3\" label=\"EVT_INTERLUDE\" type=\"playlist\" value=\"0\"/>"
            "</events>");
    }
    // The random source belongs to the whole program, so it is cleared here and FixedRandom
    // doesn't reach into other tests. This runs before the fixture's own destructor.
    ~SoundManagerTest() override { zel::SetRandomSource(nullptr); }

    // Joins the pulls before measuring, which gives the true level of the whole span; a single
    // pull holds no whole number of the tone's periods (440 / 30 is about 14.7).
    double RmsOver(int pulls) {
        std::vector<int16_t> all;
        for (int i = 0; i < pulls; ++i) {
            const std::vector<int16_t> pulled = TickAndPull();
            all.insert(all.end(), pulled.begin(), pulled.end());
        }
        return Rms(all);
    }
    // Ticks until the emitter stops playing; false when it still plays after the seconds.
    bool PlayOut(const zel::EmitterHandle& emitter, double seconds) {
        // A tick is 1/30 s, so 0.4 s allows at most 12 ticks; the loop ends early once the emitter
        // stops.
        for (int i = 0; i < seconds * 30 && sounds.IsEmitterPlaying(emitter); ++i)
            TickAndPull();
        return !sounds.IsEmitterPlaying(emitter);
    }
};

TEST_F(SoundManagerTest, TheSoundPackGivesGroupVolumesAndBanks) {
    // One more than the pack's size attributes: groups of size 2 give volumes 0 to 2, and banks of
    // size 1 give banks 0 and 1.
    EXPECT_EQ(sounds.GetGroupVolumeCount(), 3);
    EXPECT_EQ(sounds.GetBankCount(), 2);
    EXPECT_FALSE(zel::ZelEngine::GetEngine()->SetPriorityBank(15, 0, 1, 0));
}

// The expected level works out at about 6553 (16383.5 / 1.414 * 0.8 * 0.707), with a tolerance of
// about 1638. The app is declared before the game audio and so outlives it.
TEST_F(SoundManagerTest, APostedEventPlaysItsToneWhileEffectsAreEnabled) {
    testsupport::TestApp app;
    GameAudio audio(sounds);
    sounds.Update(10000); // the effects groups reach their volume
    EXPECT_NE(core::audio::AudioEvent("EVT_X").Post(), 0);
    // Mono tone at 0.5 of full scale, in both channels at -3 dB, under the effects volume 0.8.
    EXPECT_NEAR(RmsOver(6), 0.5 * 32767 / std::sqrt(2.0) * 0.8 * std::sqrt(0.5), 0.1 * 0.5 * 32767);
    audio.DisableSoundEffects();
    EXPECT_EQ(core::audio::AudioEvent("EVT_X").Post(), 0);
    // One second of pulls outlasts the 0.5 s tone and whatever was still queued, so the level
    // afterwards can be compared with exact zero.
    for (int i = 0; i < 30; ++i)
        TickAndPull();
    EXPECT_EQ(RmsOver(3), 0.0);
}

// The load count counts attempts, failed ones too: EVT_X brings it to 1 and playing it adds
// nothing; EVT_BROKEN brings it to 2, and the second request for it is refused without another
// attempt.
TEST_F(SoundManagerTest, DataLoadsOnceAndAFailedSoundIsNotTriedAgain) {
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    EXPECT_TRUE(sounds.IsDataValid(sounds.GetData("EVT_X", false)));
    sounds.PlayEvent("EVT_X", origin);
    EXPECT_EQ(sounds.GetLoadCount(), 1);
    EXPECT_FALSE(sounds.IsDataValid(sounds.GetData("EVT_BROKEN", false)));
    EXPECT_FALSE(zel::ZelEngine::GetEngine()->IsEmitterValid(sounds.PlayEvent("EVT_BROKEN", origin)));
    EXPECT_EQ(sounds.GetLoadCount(), 2);
}

TEST_F(SoundManagerTest, ThePreviewStartsAtItsFractionAndIsNotRestartedWhilePlaying) {
    sounds.PlayPreview("EVT_X", 0.5f, false);
    const zel::EmitterHandle preview = sounds.GetPreviewEmitter();
    ASSERT_TRUE(sounds.IsEmitterPlaying(preview));
    // Asking again while the preview plays is ignored even with another start fraction, so the
    // emitter stays the same.
    sounds.PlayPreview("EVT_X", 0.0f, false);
    EXPECT_EQ(sounds.GetPreviewEmitter(), preview);
    // Half of the 0.5 s tone is left.
    EXPECT_TRUE(PlayOut(preview, 0.4));
    // The first preview has ended, so this call does start a new emitter. Still playing after 0.6
    // s, longer than the 0.5 s tone, proves the loop.
    sounds.PlayPreview("EVT_X", 0.0f, true);
    EXPECT_NE(sounds.GetPreviewEmitter(), preview);
    EXPECT_FALSE(PlayOut(sounds.GetPreviewEmitter(), 0.6)) << "a looping preview from the start";
    // Despite its name the call leaves no valid preview emitter behind, with no tick needed in
    // between.
    sounds.StopEmitterFaded();
    EXPECT_FALSE(zel::ZelEngine::GetEngine()->IsEmitterValid(sounds.GetPreviewEmitter()));
}

// Effects use the same emitter slot as the preview, which is why GetPreviewEmitter returns them.
// Both levels are taken over the first three pulls of the same tone, so their ratio depends on the
// factor alone.
TEST_F(SoundManagerTest, TheEffectChannelPlaysAtTheSoundsVolumeTimesItsFactorOneAtATime) {
    sounds.Update(10000); // the groups reach their volume
    double levels[2] = {0.0, 0.0};
    const float factors[2] = {1.0f, 0.5f};
    for (int i = 0; i < 2; ++i) {
        sounds.PlayEffect("EVT_X", factors[i]);
        const zel::EmitterHandle effect = sounds.GetPreviewEmitter();
        ASSERT_TRUE(sounds.IsEmitterPlaying(effect));
        // The ignored call must not leave its 0.1 behind either: the factor stays that of the
        // effect being played.
        sounds.PlayEffect("EVT_X", 0.1f);
        EXPECT_EQ(sounds.GetPreviewEmitter(), effect) << "not restarted while it plays";
        EXPECT_FLOAT_EQ(factors[i], sounds.GetEffectVolumeFactor());
        levels[i] = RmsOver(3);
        // The effect has to end before the next round, or the next PlayEffect would be ignored.
        EXPECT_TRUE(PlayOut(effect, 1.0));
    }
    ASSERT_GT(levels[0], 0.0);
    EXPECT_NEAR(levels[1] / levels[0], 0.5, 0.05) << "half the volume";
    // The name is kept for the effect in progress and emptied when it is stopped.
    sounds.PlayEffect("EVT_X", 1.0f);
    EXPECT_EQ("EVT_X", sounds.GetEffectName());
    sounds.StopEmitterFaded();
    EXPECT_TRUE(sounds.GetEffectName().empty());
}

// The "mute" option comes before the engine starts, where engine calls do nothing: the manager keeps
// the volume and gives it to the engine it starts.
TEST(SoundManagerMuteTest, AMasterVolumeSetBeforeInitSilencesTheOutput) {
    // Used as a local object for its scripted output, tone files and pulls; its own manager and
    // engine are taken down below so that the second manager starts a fresh engine.
    audiotest::AudioFixture fixture;
    SoundManager muted;
    muted.SetMasterVolume(0.0f);
    fixture.sounds.Shutdown();
    zel::ZelEngine::DestroyEngine();
    muted.Init();
    // Init started a new engine, and the pulls are to be the only thing that moves it on; a
    // running update thread would make the timing vary.
    zel::ZelEngine::GetEngine()->StopUpdateThread();
    const std::string tone = fixture.WriteTone("tone.wav", 440.0, 0.5, 0.5);
    muted.LoadFromText(
        ("<soundpack><sounds size=\"1\"><sound uid=\"0\" label=\"t\" format=\"pcm\" filename=\"" + tone +
         "\"/></sounds><groups size=\"0\"/><events size=\"1\"><event uid=\"0\" "
         "label=\"E\" type=\"playlist\" value=\"0\"/></events></soundpack>")
            .c_str());
    muted.ApplySoundPack();
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    // The emitter has to be valid, or the silence below would prove nothing about the volume.
    ASSERT_TRUE(zel::ZelEngine::GetEngine()->IsEmitterValid(muted.PlayEvent("E", origin)));
    std::vector<int16_t> all;
    for (int i = 0; i < 6; ++i) {
        const std::vector<int16_t> pulled = fixture.TickAndPull();
        all.insert(all.end(), pulled.begin(), pulled.end());
    }
    EXPECT_EQ(fixture.Rms(all), 0.0);
    muted.SetMasterVolume(1.0f);
    // Three pulls let the new volume come through. With the six before and the one measured, 10
    // pulls take 1/3 s, so the 0.5 s tone is still sounding.
    for (int i = 0; i < 3; ++i)
        fixture.TickAndPull();
    EXPECT_GT(fixture.Rms(fixture.TickAndPull()), 1000.0);
    muted.Shutdown();
}

TEST_F(SoundManagerTest, TheSameTrackAgainDoesNothingAndAnEndedOneWaitsItsDrawnPause) {
    MusicPlayer music(sounds);
    g_random = 137; // 137 mod 101 = 36: 10 + 0.36 × (20 − 10) s
    music.Play("EVT_TRACK");
    const zel::EmitterHandle first = music.GetMainEmitter();
    music.Play("EVT_TRACK");
    EXPECT_EQ(music.GetMainEmitter(), first);
    EXPECT_FLOAT_EQ(music.GetPause(), 13.6f);
    ASSERT_TRUE(PlayOut(first, 1.0));
    // The pause advances by the time given to Update, not by the engine ticks in PlayOut: 13.5 s
    // is short of 13.6, and 0.2 s more makes 13.7 and starts the track again with a new emitter.
    music.Update(13.5f);
    EXPECT_EQ(music.GetMainEmitter(), first);
    music.Update(0.2f);
    EXPECT_NE(music.GetMainEmitter(), first);
    ASSERT_TRUE(PlayOut(music.GetMainEmitter(), 1.0));
    const zel::EmitterHandle second = music.GetMainEmitter();
    // With quick restart the drawn pause is skipped, so 0.01 s is enough for the next start.
    music.SetQuickRestart(true);
    music.Update(0.01f);
    EXPECT_NE(music.GetMainEmitter(), second);
}

TEST_F(SoundManagerTest, AnInterludePausesTheTrackAndResumesItAfterItsDuration) {
    MusicPlayer music(sounds);
    music.Play("EVT_TRACK");
    music.CrossFadeTo("EVT_INTERLUDE");
    EXPECT_EQ(music.GetState(), MusicPlayer::kInterrupted);
    EXPECT_TRUE(music.IsInterludeActive());
    // No output is pulled here: the interlude's end is counted from its duration in Update's time.
    // 0.4 s is too early; 0.4 + 0.11 = 0.51 s is past the 0.5.
    music.Update(0.4f);
    EXPECT_EQ(music.GetState(), MusicPlayer::kInterrupted);
    music.Update(0.11f); // the interlude lasts 0.5 s
    EXPECT_EQ(music.GetState(), MusicPlayer::kPlaying);
    EXPECT_FALSE(music.IsInterludeActive());
}

// Settled: an unknown music event, or one whose data failed, ends the start without sound.
TEST_F(SoundManagerTest, AnUnknownOrBrokenTrackStartsNothing) {
    MusicPlayer music(sounds);
    for (const char* name : {"EVT_NONE", "EVT_BROKEN"}) {
        music.Play(name);
        EXPECT_EQ(music.GetState(), MusicPlayer::kStopped) << name;
        EXPECT_FALSE(sounds.IsEmitterPlaying(music.GetMainEmitter()));
        // A player left stopped also has to take an update longer than the pack's longest pause of
        // 20 s.
        music.Update(100.0f);
    }
}

} // namespace
