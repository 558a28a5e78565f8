#pragma once

#include "core/input/InputReceiver.h"
#include "engine/ui/MovieCursor.h"
#include "lumora/core/IReferenceCounted.h"
#include "twf/event/EventManager.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

// The head-up display over the island. Its movie comes with the Flash player; until then it has
// nothing to show, takes no input and keeps its input switch.
class Hud : public virtual lumora::IReferenceCounted, public twf::EventReceiver, public InputReceiver {
public:
    Hud();
    ~Hud() override;
    Hud(const Hud&) = delete;
    Hud& operator=(const Hud&) = delete;

    virtual void Update(int32_t) {}
    virtual void Render() {}
    void RefreshStrings() {}
    // A cursor event for the movie.
    virtual void SendCursorEvent(int32_t x, int32_t y, bool buttonDown) { cursor_ = {x, y, buttonDown}; }
    const MovieCursor& GetCursor() const { return cursor_; }

    bool onEvent(twf::CoreEvent&) override { return false; }
    float GetInputPriority() const override { return -1.1f; }
    int32_t OnInput(twf::CoreEvent*) override { return 0; }

    // The movie's text fields and clips by their paths; a clip is shown until it is hidden.
    void SetFieldText(const std::string& path, const std::string& text) { fieldTexts_[path] = text; }
    std::string GetFieldText(const std::string& path) const;
    void SetClipVisible(const std::string& path, bool visible);
    bool IsClipVisible(const std::string& path) const { return hiddenClips_.count(path) == 0; }

    InputReceiver* GetInputReceiver() { return this; }
    twf::EventReceiver* GetEventReceiver() { return this; }

    bool inputEnabled = true;

private:
    std::map<std::string, std::string> fieldTexts_;
    std::set<std::string> hiddenClips_;
    MovieCursor cursor_;
};
