/*
 * Keeps dialogs in order of arrival and puts the first one that may be shown on screen. Push shows
 * a dialog at once when nothing queued is showable; otherwise it waits until Remove takes away the
 * shown one and ShowNext picks its successor. A shown dialog stays in the queue until it is
 * removed, which is what holds the others back. Whether an achievement is showable depends on the
 * care view at the moment of asking, so ShowNext can find a new candidate although the queue has
 * not changed.
 */
#include "game/social/PopupQueue.h"

#include "core/audio/AudioEvent.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/MenuManager.h"
#include "game/goals/Achievement.h"
#include "game/uilink/UiQueries.h"

#include <algorithm>

namespace {

constexpr char kAchievementSound[] = "EVT_ACHIEVEMENT_POPUP";

// The pop-up offers its share button, and sounds.
void fillAchievement(const PopupQueue::Entry& entry) {
    const plume::ASValue share(true);
    entry.clip.invokeMethod("enableShare", &share, 1);
    core::audio::AudioEvent(kAchievementSound).Post();
}

} // namespace

bool PopupQueue::IsShowable(const Entry& entry) const {
    return !entry.achievement || screens_.IsCareViewActive();
}

void PopupQueue::Show(Entry& entry) {
    entry.shown = true;
    plume::CharacterHandle clip = entry.clip;
    if (entry.achievement) fillAchievement(entry);
    // The label wins over the menu name: an entry with both plays the label and pushes no menu. An
    // entry with neither is simply enabled and made visible.
    if (!entry.openLabel.empty()) {
        clip.setVisible(true);
        clip.gotoAndPlay(entry.openLabel.c_str());
    } else if (!entry.menuName.empty()) {
        clip.setVisible(true);
        if (MenuManager* manager = GetGameMenus()) manager->PushMenu(entry.menuName);
    } else {
        clip.setEnabled(true);
        clip.setVisible(true);
    }
    if (entry.onShown) entry.onShown(entry);
}

void PopupQueue::Hide(const Entry& entry, const std::string& closeLabel) {
    plume::CharacterHandle clip = entry.clip;
    // The choice here depends on the label given for closing, not on how the dialog was opened.
    if (!closeLabel.empty()) {
        // The clip's own timeline ends the dialog.
        clip.gotoAndPlay(closeLabel.c_str());
    } else if (!entry.menuName.empty()) {
        clip.setVisible(false);
        if (MenuManager* manager = GetGameMenus()) manager->PopMenu(entry.menuName);
    } else {
        clip.setEnabled(false);
        clip.setVisible(false);
    }
}

void PopupQueue::Push(const plume::CharacterHandle& clip, const std::string& openLabel,
                      const std::string& menuName, const Achievement* achievement, ShownCallback onShown) {
    Entry entry{clip,        openLabel, menuName, achievement ? achievement->GetKey() : std::string(),
                achievement, onShown};
    // The same dialog waits only once. The callback is not compared, so a repeated push is dropped
    // together with its callback.
    const bool queued = std::any_of(queue_.begin(), queue_.end(), [&entry](const Entry& other) {
        return other.clip == entry.clip && other.openLabel == entry.openLabel &&
               other.menuName == entry.menuName && other.achievementName == entry.achievementName;
    });
    if (queued) return;
    // The queue is asked before the new entry joins it, or the entry would hold itself back. If
    // only an achievement waits outside the care view, a plain dialog pushed now is shown at once,
    // ahead of it. While onShown runs from here, Holds and GetCount do not yet include the entry.
    if (!HasShowable() && IsShowable(entry)) Show(entry);
    queue_.push_back(std::move(entry));
}

void PopupQueue::Remove(const plume::CharacterHandle& clip, const std::string& closeLabel, const std::string&,
                        const std::string& achievementName) {
    if (queue_.empty()) return;
    const auto found = std::find_if(queue_.begin(), queue_.end(), [&](const Entry& entry) {
        // A given achievement name decides alone and the clip is ignored; without a name, the
        // first entry with the clip goes.
        return achievementName.empty() ? entry.clip == clip : entry.achievementName == achievementName;
    });
    if (found == queue_.end()) return;
    // Only a dialog that was on screen makes room: the one up stays as it is when a waiting one goes.
    const bool wasShown = found->shown;
    Hide(*found, closeLabel);
    queue_.erase(found);
    if (wasShown) ShowNext();
}

void PopupQueue::ShowNext() {
    const auto next =
        std::find_if(queue_.begin(), queue_.end(), [this](const Entry& entry) { return IsShowable(entry); });
    // Only the first showable entry is looked at. When it is already up nothing happens, so
    // repeated calls do not replay its opening.
    if (next != queue_.end() && !next->shown) Show(*next);
}

bool PopupQueue::HasShowable() const {
    return std::any_of(queue_.begin(), queue_.end(),
                       [this](const Entry& entry) { return IsShowable(entry); });
}

bool PopupQueue::Holds(const plume::CharacterHandle& clip) const {
    return std::any_of(queue_.begin(), queue_.end(),
                       [&clip](const Entry& entry) { return entry.clip == clip; });
}
