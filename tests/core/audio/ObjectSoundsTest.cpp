// The looping sounds of world objects: the nearest one within 20 units starts, one a frame; silent in
// the lottery; an unregistered one stops at once.
#include "AudioFixture.h"
#include "core/audio/GameAudio.h"
#include "core/audio/SoundSource.h"
#include "zel/core/ZelEngine.h"

#include <gtest/gtest.h>

namespace {

// A world object reduced to a place on the x axis, so a test sets how far away the loop is with
// one number; the sign only picks the side.
struct Thing : SoundSource {
    explicit Thing(float x) : x(x) {}
    void GetSoundPosition(float position[3]) override {
        position[0] = x;
        position[1] = 0.0f;
        position[2] = 0.0f;
    }
    std::string GetLoopSoundName() override { return "EVT_LOOP"; }
    float x;
};

class ObjectSoundsTest : public audiotest::AudioFixture, public ::testing::Test {
protected:
    ObjectSoundsTest() {
        constants.setInt(ConstantId::MusicGroup, 2);
        const std::string tone = WriteTone("loop.wav", 300.0, 0.5, 0.5);
        // The sound loops, so one that has started keeps playing and the counts below change only
        // through starts and unregistering. It sits in group 1 because group 2 is the music group
        // here.
        LoadPack("<sounds size=\"1\"><sound uid=\"0\" label=\"loop\" format=\"pcm\" loop=\"yes\" "
                 "maxdistance=\"100\" "
                 "filename=\"" +
                 tone +
                 "\" group=\"1\"/></sounds><groups size=\"2\"><group uid=\"1\" "
                 "pos3d=\"yes\"/></groups><events size=\"1\"><event uid=\"0\" label=\"EVT_LOOP\" "
                 "type=\"playlist\" "
                 "value=\"0\"/></events>");
        audio = std::make_unique<GameAudio>(sounds);
    }
    std::unique_ptr<GameAudio> audio;
};

TEST_F(ObjectSoundsTest, TheNearestStartsFirstOneAFrameAndOneTooFarNever) {
    // five is registered first but has to start last, so the order comes from distance. threeA and
    // threeB tie at 3 units, and the one registered first wins.
    Thing five(5.0f), threeA(3.0f), threeB(-3.0f), far(25.0f);
    for (Thing* thing : {&five, &threeA, &threeB, &far})
        audio->RegisterObjectSound("EVT_LOOP", thing);
    // Registering the same object under the same name again adds nothing: the count stays 4.
    audio->RegisterObjectSound("EVT_LOOP", &five);
    EXPECT_EQ(audio->GetRegisteredCount(), 4u);
    const GameAudio::WorldView view;
    audio->UpdateObjectSounds(view);
    EXPECT_TRUE(audio->IsPlaying(&threeA));
    EXPECT_EQ(audio->GetPlayingCount(), 1u);
    audio->UpdateObjectSounds(view);
    EXPECT_TRUE(audio->IsPlaying(&threeB));
    audio->UpdateObjectSounds(view);
    EXPECT_TRUE(audio->IsPlaying(&five));
    // At one start a frame, five more frames would be plenty for the far object if it qualified.
    for (int frame = 0; frame < 5; ++frame)
        audio->UpdateObjectSounds(view);
    EXPECT_FALSE(audio->IsPlaying(&far)) << "25 units is past the 20 that start a loop";
    EXPECT_EQ(sounds.GetTrackedEmitterCount(), 3u);
    // No update runs between this call and the checks, so the emitter has to go within the call
    // itself: 3 tracked become 2.
    audio->UnregisterObjectSound(&five);
    EXPECT_FALSE(audio->IsPlaying(&five));
    EXPECT_EQ(sounds.GetTrackedEmitterCount(), 2u);
    // The count reaches 0 although threeA and threeB still play: an object whose loop runs is no
    // longer counted as registered.
    audio->UnregisterObjectSound(&far);
    EXPECT_EQ(audio->GetRegisteredCount(), 0u);
}

TEST_F(ObjectSoundsTest, InTheLotteryPlayingLoopsKeepRunningSilent) {
    // The volume is set as a jump and applied by an update of no time, so the loop is audible from
    // its first pull.
    sounds.SetGroupVolume(1, 1.0f, true);
    sounds.Update(0);
    Thing near(2.0f);
    audio->RegisterObjectSound("EVT_LOOP", &near);
    GameAudio::WorldView view;
    audio->UpdateObjectSounds(view);
    ASSERT_TRUE(audio->IsPlaying(&near));
    for (int i = 0; i < 4; ++i)
        TickAndPull();
    EXPECT_GT(Rms(TickAndPull()), 1000.0);
    view.lottery = true;
    audio->UpdateObjectSounds(view);
    // Two pulls, 1/15 s, let the change reach the output before exact silence is asked for.
    for (int i = 0; i < 2; ++i)
        TickAndPull();
    EXPECT_EQ(Rms(TickAndPull()), 0.0);
    // The lottery mutes the loop instead of stopping it, so the emitter is still there to be heard
    // later.
    EXPECT_TRUE(audio->IsPlaying(&near));
}

} // namespace
