#include "platform/audio/PlainSession.h"
#include "platform/device/Device.h"
#include "platform/dynamic/SdlFunctions.h"

#include <cstring>
#include <dlfcn.h>

namespace platform {
namespace {

constexpr int kRate = 44100;
constexpr Uint16 kBufferFrames = 1024;
constexpr char kSoundLibrary[] = "libasound.so.2";

void silently(const char*, int, const char*, int, const char*, ...) {}

// The sound library SDL reaches the card through writes a block of its own lines to the error output
// each time it finds no card: it is kept quiet, and the output's one line says it instead. Loaded here,
// it stays loaded for SDL.
void quietSoundLibrary() {
    static const bool quiet = [] {
        void* library = dlopen(kSoundLibrary, RTLD_LAZY | RTLD_GLOBAL);
        if (!library) return false;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(library, "snd_lib_error_set_handler"));
        return setHandler && setHandler(&silently) == 0;
    }();
    static_cast<void>(quiet);
}

// The sound card through SDL: SDL's audio thread runs the render callback. SDL converts our fixed
// format to whatever the card takes. Without a card the unit plays to nothing at a card's pace, as
// headless: the sounds still run their time, and the music does not start again every frame.
class SdlOutput : public PlainSession {
public:
    ~SdlOutput() override { closeUnit(); }

    double hardwareSampleRate() const override { return kRate; }
    float hardwareBufferDuration() const override { return static_cast<float>(kBufferFrames) / kRate; }

    // A machine without a card has none the next time either: it is said once, and not asked again.
    bool openUnit(RenderCallback callback, void* reference) override {
        closeUnit();
        if (noCard_) return openSilentUnit(callback, reference);
        sdl_ = sdlFunctions();
        if (!sdl_) {
            log("No audio output: %s cannot be loaded\n", kSdlLibrary);
            noCard_ = true;
            return openSilentUnit(callback, reference);
        }
        quietSoundLibrary();
        if (sdl_->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("No audio output: %s\n", sdl_->SDL_GetError());
            noCard_ = true;
            return openSilentUnit(callback, reference);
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
            noCard_ = true;
            return openSilentUnit(callback, reference);
        }
        return true;
    }

    bool startUnit() override {
        if (silent_) return silent_->startUnit();
        if (device_ == 0) return false;
        sdl_->SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    void stopUnit() override {
        if (silent_) silent_->stopUnit();
        if (device_ != 0) sdl_->SDL_PauseAudioDevice(device_, 1);
    }

    void closeUnit() override {
        if (silent_) silent_->closeUnit();
        if (device_ == 0) return;
        sdl_->SDL_CloseAudioDevice(device_);
        sdl_->SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device_ = 0;
    }

private:
    bool openSilentUnit(RenderCallback callback, void* reference) {
        if (!silent_) silent_ = createNullAudioOutput();
        return silent_->openUnit(callback, reference);
    }

    static void render(void* self, Uint8* stream, int bytes) {
        auto* output = static_cast<SdlOutput*>(self);
        std::memset(stream, 0, static_cast<size_t>(bytes));
        output->callback_(output->reference_, reinterpret_cast<int16_t*>(stream), bytes / kBytesPerFrame);
    }

    const SdlFunctions* sdl_ = nullptr; // loaded when the unit first opens
    SDL_AudioDeviceID device_ = 0;
    bool noCard_ = false;
    std::unique_ptr<AudioOutput> silent_; // the unit without a card
    RenderCallback callback_ = nullptr;
    void* reference_ = nullptr;
};

} // namespace

std::unique_ptr<AudioOutput> createSdlAudioOutput() {
    return std::make_unique<SdlOutput>();
}

} // namespace platform
