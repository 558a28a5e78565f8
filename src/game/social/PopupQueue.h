#pragma once

#include "plume/fx/CharacterHandle.h"

#include <deque>
#include <string>

class Achievement;

// The modal dialogs of the HUD and the menus, shown one at a time in the order they were asked for.
// An achievement's pop-up waits while the island's care view is not on screen.
class PopupQueue {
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

    static PopupQueue& GetInstance();

    // Ignored when the same clip with the same labels and achievement name waits; shown at once when
    // nothing waiting may be shown and it may; appended.
    void Push(const plume::CharacterHandle& clip, const std::string& openLabel, const std::string& menuName,
              const Achievement* achievement, ShownCallback onShown);
    // The entry of the achievement name when one is given, else of the clip, hidden and taken out; when
    // it was the one on screen, the first remaining entry that may be shown is shown.
    void Remove(const plume::CharacterHandle& clip, const std::string& closeLabel, const std::string& unused,
                const std::string& achievementName);
    // Shows the first waiting entry that may be shown now, unless it is up already.
    void ShowNext();
    bool HasShowable() const;
    // Whether an entry of the clip waits or shows.
    bool Holds(const plume::CharacterHandle& clip) const;
    void Clear() { queue_.clear(); }
    size_t GetCount() const { return queue_.size(); }

private:
    static bool IsShowable(const Entry& entry);
    static void Show(Entry& entry);
    static void Hide(const Entry& entry, const std::string& closeLabel);

    std::deque<Entry> queue_;
};
