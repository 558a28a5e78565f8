#pragma once

#include <cstdint>

// The generic prompts about content packs: downloading (state 1), not available (state 0), ready to
// install (state 2: the file is here, the next start installs it), no connection and the language
// changed.
class PackPrompts {
public:
    enum Prompt : int32_t {
        NONE = -1,
        DOWNLOADING = 0,
        NOT_AVAILABLE = 1,
        NO_CONNECTION = 2,
        LANGUAGE_CHANGED = 3,
        READY_TO_INSTALL = 4
    };

    void Show(Prompt prompt) { shown_ = prompt; }
    void Answer() { shown_ = NONE; }
    Prompt GetShown() const { return shown_; }

private:
    Prompt shown_ = NONE;
};
