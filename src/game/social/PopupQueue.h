#pragma once

#include "game/social/DialogQueue.h"

#include <deque>
#include <string>

class UiQueries;

// The dialogs' queue; an achievement's pop-up waits while the island's care view is not on screen. The Game
// holds the queue; its reset and its end empty it before the movies of its clips go.
class PopupQueue : public DialogQueue {
public:
    // The screens tell whether the care view is up.
    explicit PopupQueue(const UiQueries& screens) : screens_(screens) {}

    void Push(const plume::CharacterHandle& clip, const std::string& openLabel, const std::string& menuName,
              const Achievement* achievement, ShownCallback onShown) override;
    void Remove(const plume::CharacterHandle& clip, const std::string& closeLabel, const std::string& unused,
                const std::string& achievementName) override;
    void ShowNext() override;
    bool HasShowable() const override;
    bool Holds(const plume::CharacterHandle& clip) const override;
    void Clear() { queue_.clear(); }
    size_t GetCount() const override { return queue_.size(); }

private:
    bool IsShowable(const Entry& entry) const;
    static void Show(Entry& entry);
    static void Hide(const Entry& entry, const std::string& closeLabel);

    const UiQueries& screens_;
    std::deque<Entry> queue_;
};
