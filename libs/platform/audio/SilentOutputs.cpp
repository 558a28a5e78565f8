#include "platform/audio/PcmWavFile.h"
#include "platform/audio/RealTimeOutput.h"
#include "platform/device/Device.h"

namespace platform {
namespace {

constexpr int32_t kNullRate = 44100;

// Pulls like a card and drops what it gets.
class NullOutput : public RealTimeOutput {
public:
    NullOutput() : RealTimeOutput(kNullRate) {}
    // The pulling thread calls consume: it must end while this object is still whole.
    ~NullOutput() override { closeUnit(); }

protected:
    void consume(const int16_t*, int32_t) override {}
};

// Pulls like a card and keeps what it gets in a WAV file, begun when the unit opens.
class RecordingOutput : public RealTimeOutput {
public:
    RecordingOutput(const std::string& path, int32_t sampleRate) : RealTimeOutput(sampleRate), path_(path) {}
    ~RecordingOutput() override { closeUnit(); }

    bool openUnit(RenderCallback callback, void* reference) override {
        if (!file_.isOpen() && !file_.open(path_, kChannels, static_cast<int32_t>(hardwareSampleRate()))) {
            log("Cannot write the audio recording %s\n", path_.c_str());
            return false;
        }
        return RealTimeOutput::openUnit(callback, reference);
    }

    void closeUnit() override {
        RealTimeOutput::closeUnit();
        file_.close();
    }

protected:
    void consume(const int16_t* frames, int32_t frameCount) override { file_.write(frames, frameCount); }

private:
    const std::string path_;
    PcmWavFile file_;
};

} // namespace

std::unique_ptr<AudioOutput> createNullAudioOutput() {
    return std::make_unique<NullOutput>();
}

std::unique_ptr<AudioOutput> createRecordingAudioOutput(const std::string& path, int32_t sampleRate) {
    return std::make_unique<RecordingOutput>(path, sampleRate);
}

} // namespace platform
