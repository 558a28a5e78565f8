#pragma once

#include "core/input/InputReceiver.h"
#include "engine/ui/FloatingTextContainer.h"
#include "engine/ui/MovieCursor.h"
#include "engine/ui/SwfAnimContainer.h"
#include "engine/ui/UiMovie.h"
#include "lumora/core/IReferenceCounted.h"
#include "plume/fx/CharacterHandle.h"
#include "twf/event/EventManager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The head-up display over the island: the movie named by constant 228 with the top and bottom bars,
// drawn over the world, fed the touches the menus leave, and the natives its movie calls. Without the
// Flash player it has no movie and takes no input; a movie that does not load whole is one error line.
class Hud : public virtual lumora::IReferenceCounted, public twf::EventReceiver, public InputReceiver {
public:
    using NativeRegistration = void (*)();

    // Registers the natives after the movie is loaded and before its first frame.
    explicit Hud(NativeRegistration registerNatives = nullptr);
    ~Hud() override;
    Hud(const Hud&) = delete;
    Hud& operator=(const Hud&) = delete;

    virtual void Update(int32_t elapsedMs) { movie_.Update(elapsedMs); }
    virtual void Render() { movie_.Render(); }
    void RefreshStrings();
    void Resize(int32_t width, int32_t height);
    // The home island (0) puts both bars in their care mode; other states leave them.
    void SetMode(int32_t gameplayState);
    // Calls the movie only when a value differs from the last refresh's.
    void RefreshTopBar(int32_t hard, int32_t friends, int32_t soft, int32_t xpPercent, int32_t level);
    // A cursor event for the movie.
    virtual void SendCursorEvent(int32_t x, int32_t y, bool buttonDown);
    const MovieCursor& GetCursor() const { return cursor_; }
    plume::FlashFX* GetMovie() const { return movie_.Get(); }

    // The localization change stops here; a resize resizes the bars.
    bool onEvent(twf::CoreEvent& event) override;
    float GetInputPriority() const override { return kInputPriority; }
    int32_t OnInput(twf::CoreEvent* record) override;
    static constexpr float kInputPriority = -1.1f;

    // The movie's text fields and clips by their paths from the root. Each acts on the movie and the
    // getters read it back; a path the movie lacks changes nothing (logged, but for a damaged movie,
    // whose one line says it) and reads as empty, hidden, disabled, frame 0.
    void SetFieldText(const std::string& path, const std::string& text);
    std::string GetFieldText(const std::string& path) const;
    void SetClipVisible(const std::string& path, bool visible);
    bool IsClipVisible(const std::string& path) const;
    // A disabled clip takes no input.
    void SetClipEnabled(const std::string& path, bool enabled);
    bool IsClipEnabled(const std::string& path) const;

    // Where a clip's timeline stands.
    struct ClipState {
        int32_t frame = 0;
        std::string label; // of the frame it stands on or the last labelled one before it
        bool playing = false;
        int32_t x = 0; // in its parent, pixels
        int32_t y = 0;
    };
    // Frames count from 0.
    void GotoFrameAndStop(const std::string& path, int32_t frame);
    void PlayFromFrame(const std::string& path, int32_t frame);
    void PlayLabel(const std::string& path, const std::string& label);
    void StopAtLabel(const std::string& path, const std::string& label);
    void SetClipPosition(const std::string& path, int32_t x, int32_t y);
    // An ActionScript method of the clip at the path, with its arguments as texts, or as the values
    // given (flags are booleans, numbers numbers).
    void CallMethod(const std::string& path, const std::string& method,
                    const std::vector<std::string>& arguments);
    void CallMethodWith(const std::string& path, const std::string& method,
                        const std::vector<plume::ASValue>& arguments);
    ClipState GetClip(const std::string& path) const;

    FloatingTextContainer& GetFloatingTexts() { return *floatingTexts_; }
    // The pool of world clips of the HUD movie.
    SwfAnimContainer& GetAnims() { return anims_; }

    InputReceiver* GetInputReceiver() { return this; }
    twf::EventReceiver* GetEventReceiver() { return this; }

    bool inputEnabled = true;

private:
    // The character at the path; logs a path the movie lacks.
    plume::CharacterHandle Find(const std::string& path) const;

    std::unique_ptr<FloatingTextContainer> floatingTexts_;
    SwfAnimContainer anims_;
    MovieCursor cursor_;
    TopBarValues topBar_;
    UiMovie movie_;
    // A movie that did not load whole lacks most clips: its error line stands for them.
    bool damaged_ = false;
};
