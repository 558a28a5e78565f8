/*
 * Builds movies with sound tags, loads them and checks what reaches a recording sound handler: the
 * sounds registered while loading, and the play, stop, append and delete calls in order. No test
 * passes the handler on; declaring it before the movie is loaded is enough for it to be found, and
 * one test leaves it out on purpose. Start tags are control tags, which run when playFrame
 * executes the first frame's list.
 */
#include "MovieFixture.h"
#include "RecordingSoundHandler.h"

#include "plume/display/SpriteInstance.h"
#include "plume/movie/ExecuteTag.h"
#include "plume/movie/SpriteDefinition.h"
#include "plume/script/ClassIds.h"
#include "swf/AdpcmEncoder.h"

#include <cmath>

namespace {

using plumetest::RecordingSoundHandler;

constexpr int kAdpcm = 1;
constexpr int kUncompressed = 3;
// Rate codes double the rate at each step: 0 is 5512 Hz, 2 is 22050 and 3 is 44100.
constexpr int kRate22050 = 2;

// A slow sine in both channels, the right one at half height.
std::vector<int16_t> stereoSine(int frames) {
    std::vector<int16_t> out;
    for (int i = 0; i < frames; ++i) {
        // Neighbouring frames differ by at most about 12000 x 0.01 = 120, a slope that ADPCM steps
        // can follow closely.
        const double v = 12000 * std::sin(i * 0.01);
        out.push_back(int16_t(v));
        out.push_back(int16_t(v / 2));
    }
    return out;
}

class SoundTest : public plumetest::MovieTest {
protected:
    // `tags` needs no end of frame or movie of its own: both are added here. Sound definitions are
    // handled during the load, so a test may ignore the result.
    plume::MovieDefImpl* movieWith(const swf::TagList& tags) {
        swf::SwfWriter writer;
        writer.tags = tags;
        writer.tags.showFrame();
        writer.tags.end();
        return load(writer.write());
    }
    // Runs the frame's control tags.
    void playFrame(plume::MovieDefImpl* movie) {
        const plume::MovieDefinition::FrameList* tags = movie->getPlaylist(0);
        for (int i = 0; tags && i < tags->size(); ++i)
            (*tags)[i]->execute(nullptr);
    }
};

TEST_F(SoundTest, StereoAdpcmDecodesInBlocksOf4096IntoNative16BitSamples) {
    RecordingSoundHandler handler;
    const std::vector<int16_t> source = stereoSine(5000);
    swf::TagList tags;
    tags.defineSound(1, kAdpcm, kRate22050, true, true, 5000, swf::encodeAdpcm(source, true, 4));
    movieWith(tags);
    ASSERT_EQ(handler.sounds.size(), 1u);
    const RecordingSoundHandler::Sound& sound = handler.sounds[0];
    // 5000 frames x 2 channels x 2 bytes = 20000. sampleCount counts frames, so a stereo pair
    // counts once.
    EXPECT_EQ(sound.data.size(), 20000u);
    EXPECT_EQ(sound.format, 7);
    EXPECT_EQ(sound.sampleCount, 5000);
    EXPECT_EQ(sound.rate, 22050);
    EXPECT_TRUE(sound.stereo);
    const std::vector<int16_t> decoded = handler.samples(0);
    // Each block opens with its samples as they are; the rest stays near the source.
    for (int channel = 0; channel < 2; ++channel) {
        EXPECT_EQ(decoded[channel], source[channel]);
        // Samples are interleaved, so frame 4096, the first of the second block, starts at 4096 *
        // 2.
        EXPECT_EQ(decoded[4096 * 2 + channel], source[4096 * 2 + channel]);
    }
    int worst = 0;
    for (size_t i = 0; i < decoded.size(); ++i)
        worst = std::max(worst, std::abs(decoded[i] - source[i]));
    EXPECT_LT(worst, 400);
}

TEST_F(SoundTest, UncompressedDataPassesAsItIsWith16BitsAsNativeCode) {
    RecordingSoundHandler handler;
    swf::TagList tags;
    tags.defineSound(1, kUncompressed, 0, false, false, 4, "\x01\x02\x03\x04");
    // The length is given because the data holds zero bytes, at which a plain literal would end.
    tags.defineSound(2, kUncompressed, 3, true, false, 2, std::string("\x10\x00\x20\x00", 4));
    movieWith(tags);
    ASSERT_EQ(handler.sounds.size(), 2u);
    EXPECT_EQ(handler.sounds[0].format, 3);
    EXPECT_EQ(handler.sounds[0].data, "\x01\x02\x03\x04");
    EXPECT_EQ(handler.sounds[0].rate, 5512);
    EXPECT_EQ(handler.sounds[1].format, 7);
    EXPECT_EQ(handler.sounds[1].rate, 44100);
}

TEST_F(SoundTest, StartSoundPlaysWithItsLoopsOrStopsWithSyncStop) {
    RecordingSoundHandler handler;
    swf::TagList tags;
    tags.defineSound(1, kUncompressed, 0, false, false, 1, "\x01");
    tags.startSound(1, false, 3);
    tags.startSound(1, true);
    tags.startSound(9, false);
    plume::MovieDefImpl* movie = movieWith(tags);
    playFrame(movie);
    const int id = RecordingSoundHandler::kFirstId;
    const std::vector<std::string> expected = {"play " + std::to_string(id) + " 3",
                                               "stop " + std::to_string(id)};
    EXPECT_EQ(handler.calls, expected);
    EXPECT_TRUE(logged("start_sound_loader: sound_id 9 is not defined\n"));
}

// attachSound looks for the sample through the clip: the movie's clip finds the movie's export, a clip
// of a sprite inside it through its parent.
TEST_F(SoundTest, ClipsFindTheSoundTheirMovieExports) {
    RecordingSoundHandler handler;
    swf::TagList tags;
    tags.defineSound(1, kUncompressed, 0, false, false, 1, "\x01");
    tags.exportAssets({{1, "beep"}});
    plume::MovieDefImpl* movie = movieWith(tags);
    plume::smart_ptr<plume::SpriteInstance> root(
        new plume::SpriteInstance(player.get(), movie, nullptr, nullptr, -1));
    // This definition exports nothing itself, so a name asked of its clip can only be found by
    // going on to the parent.
    plume::smart_ptr<plume::SpriteDefinition> inner(new plume::SpriteDefinition(player.get(), movie));
    plume::smart_ptr<plume::SpriteInstance> child(
        new plume::SpriteInstance(player.get(), inner.get(), root.get(), root.get(), 2));
    plume::CharacterDef* found = root->findExportedResource(plume::String("beep"));
    ASSERT_TRUE(found && found->is(plume::CLASS_SOUND_SAMPLE));
    EXPECT_EQ(found, child->findExportedResource(plume::String("beep")));
    EXPECT_EQ(nullptr, root->findExportedResource(plume::String("missing")));
}

TEST_F(SoundTest, WithoutAHandlerSoundsLeaveNoSampleAndNoLogLine) {
    swf::TagList tags;
    tags.defineSound(1, kUncompressed, 0, false, false, 1, "\x01");
    tags.startSound(1, false);
    plume::MovieDefImpl* movie = movieWith(tags);
    EXPECT_EQ(movie->getCharacterDef(1), nullptr);
    // With no sample kept, the start tag has nothing to play, and unlike the undefined id 9 above
    // it must stay silent.
    playFrame(movie);
    EXPECT_TRUE(host.lines.empty());
}

TEST_F(SoundTest, AnAdpcmCountPastWhatTheTagHoldsDecodesOnlyWhatIsThere) {
    RecordingSoundHandler handler;
    const std::vector<int16_t> source = stereoSine(40);
    swf::TagList tags;
    tags.defineSound(1, kAdpcm, 0, true, false, 0xFFFFFFFFu,
                     swf::encodeAdpcm({source.begin(), source.begin() + 20}, false, 2));
    movieWith(tags);
    ASSERT_EQ(handler.sounds.size(), 1u);
    // 2 bits of code size, 22 of block header, then 2-bit codes: no more samples than the bits hold.
    const int bits = int(swf::encodeAdpcm({source.begin(), source.begin() + 20}, false, 2).size()) * 8;
    // The added 1 is the sample stored whole in the block header. Twenty samples need 2 + 22 + 19
    // x 2 = 62 bits, so 8 bytes; the limit is then (64 - 24) / 2 + 1 = 21, as the two padding bits
    // may read as one more code.
    EXPECT_LE(handler.sounds[0].sampleCount, (bits - 2 - 22) / 2 + 1);
    EXPECT_GE(handler.sounds[0].sampleCount, 20);
    EXPECT_EQ(handler.sounds[0].data.size(), size_t(handler.sounds[0].sampleCount) * 2);
}

TEST_F(SoundTest, AStreamSoundIsOneSoundThatEachBlockExtends) {
    RecordingSoundHandler handler;
    swf::TagList tags;
    tags.soundStreamHead(45, kUncompressed, kRate22050, true, true, 512);
    tags.soundStreamBlock("abcd");
    tags.soundStreamBlock("ef");
    movieWith(tags);
    ASSERT_EQ(handler.sounds.size(), 1u);
    EXPECT_EQ(handler.sounds[0].sampleCount, 512);
    // Unlike a defined sound, 16-bit stream data keeps the tag's format code rather than becoming
    // 7. The appends below come from the load itself, as no frame is played.
    EXPECT_EQ(handler.sounds[0].format, kUncompressed);
    EXPECT_EQ(handler.sounds[0].rate, 22050);
    EXPECT_TRUE(handler.sounds[0].stereo);
    const std::string id = std::to_string(RecordingSoundHandler::kFirstId);
    const std::vector<std::string> expected = {"append " + id + " abcd", "append " + id + " ef"};
    EXPECT_EQ(handler.calls, expected);
}

TEST_F(SoundTest, ASampleDeletesItsSoundWithTheMovie) {
    RecordingSoundHandler handler;
    swf::TagList tags;
    tags.defineSound(1, kUncompressed, 0, false, false, 1, "\x01");
    movieWith(tags);
    // Releases the fixture's player, and the movie's sample with it, while the handler is still
    // alive to record the call.
    player = nullptr;
    EXPECT_EQ(handler.calls,
              std::vector<std::string>{"delete " + std::to_string(RecordingSoundHandler::kFirstId)});
}

} // namespace
