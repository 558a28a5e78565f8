// An emitter on a voice that records what it is told: transport fades, 3D parameters and the ring.
#include "zel/core/EmitterObj.h"
#include "sampledata/WavWriter.h"
#include "zel/decoder/DecoderMSWav.h"
#include "zel/decoder/DecoderRaw.h"
#include "zel/driver/DriverCallbackSourceInterface.h"
#include "zel/stream/StreamMemoryBuffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace zel;

// Drives an emitter by hand through Update, on a voice that writes down what it is told, and
// checks the state in which both are left. The fixture builds a chain of memory stream, stream
// cursor, decoder cursor and emitter, in that order because each later link is made from an
// earlier one, and takes it down in reverse. Requests such as RequestPlay or ApplyPendingStop are
// made first and a following Update acts on them, so the tests look at the emitter both before and
// after a tick.
class RecordingVoice : public DriverCallbackSourceInterface {
public:
    void Play() override { state = kVoicePlaying; }
    void Stop() override { state = kVoiceStopped; }
    void Pause() override { state = kVoicePaused; }
    void Reset() override { state = kVoiceInitial; }
    int32_t GetState() override { return state; }
    int32_t GetPlayedBytes() override { return playedBytes; }
    void SetPlayedBytes(int32_t bytes) override { playedBytes = bytes; }
    // The voice takes data at any time, so the number of uploads depends on the emitter's ticks
    // alone.
    bool CanUploadData() override { return true; }
    void UploadData(const void*, int32_t bytes) override { uploads.push_back(bytes); }
    void SetGain(float value) override { gain = value; }
    void SetPitch(float value) override { pitch = value; }
    float GetGain() override { return gain; }
    float GetPitch() override { return pitch; }
    // Only the id is kept, in call order; the tests compare the whole list, so a repeated or
    // reordered parameter shows as well as a missing one.
    void Set3DParameter(int32_t id, const void*) override { parameters.push_back(id); }
    void SetBus(int32_t, const char* name) override { bus = name; }
    void SetUpdatePeriod(float) override {}
    void RewindQueuedData(int32_t, int32_t&, int32_t&) override {}
    int32_t GetBufferCount() override { return 3; }
    void Init() override {}
    void FreeBuffers() override {}

    int32_t state = kVoiceInitial;
    // Starts at -1 so that a seek to byte 0 can be told from no call at all.
    int32_t playedBytes = -1;
    float gain = 1.0f;
    float pitch = 1.0f;
    std::vector<int32_t> parameters;
    std::vector<int32_t> uploads;
    std::string bus;
};

// 32 kHz PCM in memory: raw, which the voice may play in place, or in a WAV file, which is decoded
// into the emitter's buffers.
class EmitterObjTest : public ::testing::Test {
protected:
    // The sample data and the format live in members because the stream and the raw decoder are
    // given pointers to them; locals would be gone before the first Update. The default 3200
    // frames last 0.1 s and take 12800 bytes in stereo.
    void Make(int32_t channels, int32_t frames = 3200, bool wav = false) {
        const std::vector<int16_t> pcm(static_cast<size_t>(channels * frames), 100);
        format_ = RawSourceParams{channels, 32000, 16, frames};
        bytes_ = wav ? sampledata::WavWriter::Pcm16(static_cast<uint16_t>(channels), 32000, pcm)
                     : sampledata::WavWriter::Samples16(pcm);
        MemoryBufferParams params{bytes_.data(), static_cast<int32_t>(bytes_.size()), false, false};
        stream_ = std::make_unique<StreamMemoryBuffer>(&params);
        decoder_.reset(wav ? CreateDecoderMSWav(nullptr) : CreateDecoderRaw(&format_));
        streamCursor_ = stream_->CreateNewCursor();
        cursor_ = decoder_->CreateNewCursor(streamCursor_);
        emitter_ = std::make_unique<EmitterObj>(1, 0, 0, 0, 1000, &voice_, cursor_, nullptr);
    }
    // The emitter goes first because it was given the decoder cursor, which in turn was made over
    // the stream cursor. The null checks serve a test that never calls Make.
    ~EmitterObjTest() override {
        emitter_.reset();
        if (cursor_) decoder_->DestroyCursor(cursor_);
        if (streamCursor_) stream_->DestroyCursor(streamCursor_);
    }

    std::string bytes_;
    RawSourceParams format_;
    std::unique_ptr<StreamMemoryBuffer> stream_;
    std::unique_ptr<DecoderInterface> decoder_;
    StreamCursorInterface* streamCursor_ = nullptr;
    DecoderCursorInterface* cursor_ = nullptr;
    RecordingVoice voice_;
    std::unique_ptr<EmitterObj> emitter_;
};

TEST_F(EmitterObjTest, AMonoEmitterSendsEachParameterOnceAndThenOnlyChangesButNeverSeven) {
    Make(1);
    emitter_->Update(0.033f);
    // A first tick sends every id from 0 to 10 except 7, in rising order, without any of them
    // having been set.
    EXPECT_EQ(voice_.parameters, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 8, 9, 10}));
    voice_.parameters.clear();
    emitter_->Update(0.033f);
    EXPECT_TRUE(voice_.parameters.empty());
    emitter_->SetParameterf(7, 12.5f);
    emitter_->SetParameterf(3, 0.5f);
    const float position[3] = {1, 2, 3};
    emitter_->SetPosition(position);
    emitter_->Update(0.033f);
    // The new position goes out as id 8. Parameter 7 changed too but is held back from the voice,
    // though its value can still be read from the emitter below.
    EXPECT_EQ(voice_.parameters, (std::vector<int32_t>{3, 8}));
    float kept = 0;
    ASSERT_TRUE(emitter_->GetParameterf(7, kept));
    EXPECT_EQ(kept, 12.5f);
    EXPECT_FALSE(emitter_->GetParameterf(8, kept));
}

TEST_F(EmitterObjTest, AStereoEmitterSendsNoParameter) {
    Make(2);
    const float position[3] = {5, 0, 0};
    emitter_->SetPosition(position);
    emitter_->SetRelative(1);
    // Position and relative flag have both changed, so several ticks show that the parameters are
    // not merely sent late.
    for (int tick = 0; tick < 3; ++tick)
        emitter_->Update(0.033f);
    EXPECT_TRUE(voice_.parameters.empty());
}

TEST_F(EmitterObjTest, ADecodedSoundHasOneBufferMoreThanTheVoiceAndOneIsDecodedATick) {
    Make(2, 3200, true);
    // The voice reports 3 buffers and the emitter keeps 3 + 1.
    EXPECT_EQ(emitter_->bufferCount, 4);
    EXPECT_TRUE(emitter_->ownsBuffers);
    EXPECT_FALSE(emitter_->InError());
    emitter_->RequestPlay(false, 0.0f);
    emitter_->Update(0.033f);
    emitter_->Update(0.033f);
    // One block of 1000 bytes goes up in each of the two ticks. The sound is 12800 bytes long, so
    // its end plays no part here.
    EXPECT_EQ(voice_.uploads, (std::vector<int32_t>{1000, 1000}));
    EXPECT_EQ(voice_.state, kVoicePlaying);
}

TEST_F(EmitterObjTest, PcmInMemoryIsPlayedInPlaceFromOneEntry) {
    Make(2);
    EXPECT_EQ(emitter_->bufferCount, 1);
    // The single entry has no memory of its own, and a null buffer here is not an error.
    EXPECT_EQ(emitter_->buffers[0], nullptr);
    EXPECT_FALSE(emitter_->InError());
    emitter_->RequestPlay(false, 0.0f);
    emitter_->Update(0.033f);
    EXPECT_EQ(voice_.uploads, (std::vector<int32_t>{1000}));
}

TEST_F(EmitterObjTest, ASecondStopOnlyShortensTheFade) {
    Make(2);
    emitter_->RequestPlay(false, 0.0f);
    emitter_->Update(0.033f);
    ASSERT_EQ(emitter_->state, kVoicePlaying);
    emitter_->ApplyPendingStop(1.0f);
    // A quarter of the 1 s fade from 1 to 0 has passed, which leaves the level at 0.75.
    emitter_->transportFade.Advance(0.25f);
    // Two seconds would lengthen the fade, so the request changes neither its duration nor its
    // progress.
    emitter_->ApplyPendingStop(2.0f);
    EXPECT_EQ(emitter_->transportFade.duration, 1.0f);
    EXPECT_EQ(emitter_->transportFade.elapsed, 0.25f);
    // Half a second is shorter than the running fade, so it replaces it. The new fade starts at
    // the level reached, 0.75, and not at 1, which would make the sound jump up.
    emitter_->ApplyPendingStop(0.5f);
    EXPECT_EQ(emitter_->transportFade.duration, 0.5f);
    EXPECT_EQ(emitter_->transportFade.elapsed, 0.0f);
    EXPECT_FLOAT_EQ(emitter_->transportFade.current, 0.75f);
    EXPECT_EQ(emitter_->transportFade.target, 0.0f);
}

TEST_F(EmitterObjTest, StoppingAnEmitterThatNeverStartedActsAtOnce) {
    Make(2);
    emitter_->ApplyPendingStop(1.0f);
    EXPECT_EQ(emitter_->requested, kRequestStop);
    // The fade is over at once although 1 s was asked for, since nothing is being heard that could
    // fade. The request itself waits for the next Update, which clears it.
    EXPECT_TRUE(emitter_->transportFade.done);
    emitter_->Update(0.033f);
    EXPECT_EQ(emitter_->requested, kRequestNone);
    EXPECT_FALSE(emitter_->IsActive());
    EXPECT_TRUE(emitter_->IsReleasable()); // no handle holds it
}

TEST_F(EmitterObjTest, SeekingResetsTheVoiceAtTheFrameAndTurnsAPendingPauseIntoAStop) {
    Make(2);
    emitter_->RequestPlay(false, 0.0f);
    emitter_->Update(0.033f);
    emitter_->Seek(0.05f);
    EXPECT_EQ(voice_.state, kVoiceInitial);
    EXPECT_EQ(voice_.playedBytes, 1600 * 4); // 0.05 s of 32 kHz stereo
    // Raw data has no header, so the offset in the stream equals the byte count given to the
    // voice.
    EXPECT_EQ(streamCursor_->Tell(), 1600 * 4);
    emitter_->ApplyPendingPause(0.0f);
    // A negative time goes to the start. The pause is still pending as no Update has run since it
    // was asked for, and that is the case in which the seek makes it a stop.
    emitter_->Seek(-1.0f);
    EXPECT_EQ(voice_.playedBytes, 0);
    EXPECT_EQ(streamCursor_->Tell(), 0);
    EXPECT_EQ(emitter_->requested, kRequestStop);
}

TEST_F(EmitterObjTest, AnEmitterWithoutVoiceOrCursorIsInError) {
    EmitterObj lonely(1, 0, 0, 0, 1000, nullptr, nullptr, nullptr);
    EXPECT_TRUE(lonely.InError());
    EXPECT_TRUE(lonely.IsReleasable());
}

} // namespace
