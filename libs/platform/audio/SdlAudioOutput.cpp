#include "platform/audio/PlainSession.h"
#include "platform/device/Device.h"
#include "platform/dynamic/SdlFunctions.h"

#include <cstring>

namespace platform {
namespace {

constexpr int kRate = 44100;
constexpr Uint16 kBufferFrames = 1024;

// The sound card through SDL: SDL's audio thread runs the render callback. SDL converts our fixed
// format to whatever the card takes.
class SdlOutput : public PlainSession {
public:
    ~SdlOutput() override { closeUnit(); }

    double hardwareSampleRate() const override { return kRate; }
    float hardwareBufferDuration() const override { return static_cast<float>(kBufferFrames) / kRate; }

    bool openUnit(RenderCallback callback, void* reference) override {
        closeUnit();
        sdl_ = sdlFunctions();
        if (!sdl_) {
            log("No audio output: %s cannot be loaded\n", kSdlLibrary);
            return false;
        }
        if (sdl_->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("No audio output: %s\n", sdl_->SDL_GetError());
            return false;
        }
        callback_ = callback;
        reference_ = reference;
        SDL_AudioSpec wanted{};
        wanted.freq = kRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = kChannels;
        wanted.samples = kBufferFrames;
        wanted.callback = &SdlOutput::render;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        device_ = sdl_->SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (device_ == 0) {
            log("No audio output: %s\n", sdl_->SDL_GetError());
            sdl_->SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        return true;
    }

    bool startUnit() override {
        if (device_ == 0) return false;
        sdl_->SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    void stopUnit() override {
        if (device_ != 0) sdl_->SDL_PauseAudioDevice(device_, 1);
    }

    void closeUnit() override {
        if (device_ == 0) return;
        sdl_->SDL_CloseAudioDevice(device_);
        sdl_->SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device_ = 0;
    }

private:
    static void render(void* self, Uint8* stream, int bytes) {
        auto* output = static_cast<SdlOutput*>(self);
        std::memset(stream, 0, static_cast<size_t>(bytes));
        output->callback_(output->reference_, reinterpret_cast<int16_t*>(stream), bytes / kBytesPerFrame);
    }

    const SdlFunctions* sdl_ = nullptr; // loaded when the unit first opens
    SDL_AudioDeviceID device_ = 0;
    RenderCallback callback_ = nullptr;
    void* reference_ = nullptr;
};

} // namespace

std::unique_ptr<AudioOutput> createSdlAudioOutput() {
    return std::make_unique<SdlOutput>();
}

} // namespace platform
