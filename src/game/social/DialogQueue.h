#pragma once

#include "plume/fx/CharacterHandle.h"

#include <cstddef>
#include <string>

class Achievement;

// The modal dialogs of the HUD and the menus as the screens, the modes and the campaign map queue and
// ask about them, shown one at a time in the order they were asked for.
class DialogQueue {
public:
    struct Entry;
    using ShownCallback = void (*)(const Entry& entry);
    struct Entry {
        plume::CharacterHandle clip;
        std::string openLabel;       // played when shown; may be empty
        std::string menuName;        // pushed when shown, popped when closed without labels; may be empty
        std::string achievementName; // the achievement's name, empty for other dialogs
        const Achievement* achievement = nullptr;
        ShownCallback onShown = nullptr; // each time the entry is shown
        bool shown = false;              // it was put on screen
    };

    // Ignored when the same clip with the same labels and achievement name waits; shown at once when
    // nothing waiting may be shown and it may; appended.
    virtual void Push(const plume::CharacterHandle& clip, const std::string& openLabel,
                      const std::string& menuName, const Achievement* achievement, ShownCallback onShown) = 0;
    // The entry of the achievement name when one is given, else of the clip, hidden and taken out; when
    // it was the one on screen, the first remaining entry that may be shown is shown.
    virtual void Remove(const plume::CharacterHandle& clip, const std::string& closeLabel,
                        const std::string& unused, const std::string& achievementName) = 0;
    // Shows the first waiting entry that may be shown now, unless it is up already.
    virtual void ShowNext() = 0;
    virtual bool HasShowable() const = 0;
    // Whether an entry of the clip waits or shows.
    virtual bool Holds(const plume::CharacterHandle& clip) const = 0;
    virtual size_t GetCount() const = 0;

protected:
    ~DialogQueue() = default;
};
