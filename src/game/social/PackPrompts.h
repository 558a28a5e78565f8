#pragma once

#include <cstdint>

class Game;

// The generic prompts about content packs: downloading (state 2), not available (states 0 and 1), no
// connection and the language changed.
class PackPrompts {
public:
    enum Prompt : int32_t {
        NONE = -1,
        DOWNLOADING = 0,
        NOT_AVAILABLE = 1,
        NO_CONNECTION = 2,
        LANGUAGE_CHANGED = 3
    };

    explicit PackPrompts(Game& game) : game_(game) {}

    void Show(Prompt prompt) { shown_ = prompt; }
    void Answer() { shown_ = NONE; }
    Prompt GetShown() const { return shown_; }

private:
    Game& game_;
    Prompt shown_ = NONE;
};
