/*
 * Shows and closes the prompt and the goal dialog by finding their clips in the menu or HUD movie,
 * filling them through script members and methods, and handing them to the shared PopupQueue.
 * ShowPromptNow is the exception: it pushes the prompt straight onto the MenuManager. Filling
 * comes before queuing or pushing, so a dialog has its content by the time it can appear.
 */
#include "game/ui/PopupDialogs.h"

#include "core/constants/ConstantsTable.h"
#include "core/services/GameServices.h"
#include "engine/ui/FlashScriptCommandEvent.h"
#include "engine/ui/Hud.h"
#include "engine/ui/MenuManager.h"
#include "game/ui/HudBars.h"
#include "plume/fx/FlashFX.h"
#include "plume/player/Player.h"
#include "plume/script/ASArray.h"

namespace {

constexpr char kPrompt[] = "menu_prompt";
constexpr char kGoalDialog[] = "DialogGoal";
constexpr char kGoalIdMember[] = "goal_id";
constexpr char kGoalDialogCommand[] = "DialogGoal";
constexpr char kActivatedLabel[] = "activated";
constexpr char kDisabledLabel[] = "disabled";

plume::FlashFX* menuMovie() {
    GameServices* game = GameServices::Get();
    MenuManager* menus = game ? game->GetMenuManager() : nullptr;
    return menus ? menus->GetMovie() : nullptr;
}

plume::FlashFX* hudMovie() {
    GameServices* game = GameServices::Get();
    Hud* hud = game ? game->GetHud() : nullptr;
    return hud ? hud->GetMovie() : nullptr;
}

plume::CharacterHandle find(plume::FlashFX* movie, const char* path) {
    return movie ? movie->find(path) : plume::CharacterHandle();
}

void postGoalDialog(const char* argument) {
    engine::swf::FlashScriptCommandEvent(kGoalDialogCommand, argument, 0).Post();
}

} // namespace

void OpenQueuedDialog(const plume::CharacterHandle& clip, const std::string& openLabel,
                      const std::string& menuName, const Achievement* achievement,
                      PopupQueue::ShownCallback onShown) {
    // The handle is copied because the parameter is const while setEnabled is not; the copy refers
    // to the same clip. Enabling comes before Push, as the queue may show the dialog at once.
    plume::CharacterHandle enabled = clip;
    enabled.setEnabled(true);
    PopupQueue::GetInstance().Push(clip, openLabel, menuName, achievement, onShown);
}

void CloseQueuedDialog(const plume::CharacterHandle& clip, const std::string& closeLabel,
                       const std::string& menuName, const std::string& achievementName) {
    plume::CharacterHandle disabled = clip;
    disabled.setEnabled(false);
    PopupQueue::GetInstance().Remove(clip, closeLabel, menuName, achievementName);
}

bool IsPopupShowing() {
    return PopupQueue::GetInstance().HasShowable();
}

plume::CharacterHandle FillPrompt(const char* uid, const char* message, const char* button1,
                                  const char* button2, const char* button3, const char* icon) {
    plume::FlashFX* movie = menuMovie();
    plume::CharacterHandle prompt = find(movie, kPrompt);
    plume::Player* player = movie ? movie->getPlayer() : nullptr;
    // The handle is returned even when it is invalid, so ShowGenericPrompt still queues an entry
    // for it. The player is needed to build the script array below.
    if (!prompt.isValid() || !player) return prompt;
    plume::smart_ptr<plume::ASArray> buttons(new plume::ASArray(player));
    // Null buttons leave no gap. With button1 null and button2 "Yes", the array holds just "Yes"
    // at index 0, so positions seen by the script may shift.
    if (button1) buttons->push(plume::ASValue(button1));
    if (button2) {
        buttons->push(plume::ASValue(button2));
        if (button3) buttons->push(plume::ASValue(button3));
    }
    // Kept in a named string because the script value is built from its c_str(), which must stay
    // valid until fillPrompt has been invoked.
    const std::string defaultIcon = ConstantsTable::GetInstance().Get(ConstantId::ResourcePath).GetString();
    const plume::ASValue fill[] = {plume::ASValue(icon ? icon : defaultIcon.c_str()),
                                   plume::ASValue(message ? message : ""),
                                   plume::ASValue(static_cast<plume::ASObject*>(buttons.get()))};
    prompt.invokeMethod("fillPrompt", fill, int(std::size(fill)));
    const plume::ASValue id(uid ? uid : "");
    prompt.invokeMethod("setUid", &id, 1);
    return prompt;
}

void ShowGenericPrompt(const char* uid, const char* message, const char* button1, const char* button2,
                       const char* button3, const char* icon) {
    OpenQueuedDialog(FillPrompt(uid, message, button1, button2, button3, icon), "", kPrompt, nullptr,
                     nullptr);
}

void ShowPromptNow(const char* uid, const char* message, const char* button1, const char* button2,
                   const char* button3, const char* icon) {
    FillPrompt(uid, message, button1, button2, button3, icon);
    GameServices* game = GameServices::Get();
    if (MenuManager* menus = game ? game->GetMenuManager() : nullptr) menus->PushMenu(kPrompt);
}

void ClosePrompt() {
    CloseQueuedDialog(find(menuMovie(), kPrompt), "", kPrompt, "");
}

// The counterpart of ShowPromptNow: it pops the same menu name and leaves the queue untouched,
// whereas ClosePrompt removes a queued entry.
void PopPromptMenu() {
    GameServices* game = GameServices::Get();
    if (MenuManager* menus = game ? game->GetMenuManager() : nullptr) menus->PopMenu(kPrompt);
}

// The order matters. CloseGoalDialog empties the goal id and enables the menu button, so the new
// id must be set and the button disabled after it. The id is also set before queuing, so the
// dialog never opens with the old one.
void ShowGoalDialog(const std::string& goalId) {
    CloseGoalDialog();
    plume::CharacterHandle dialog = find(hudMovie(), kGoalDialog);
    dialog.setVisible(true);
    dialog.setMember(plume::String(kGoalIdMember), plume::ASValue(goalId.c_str()));
    OpenQueuedDialog(dialog, kActivatedLabel, "", nullptr, nullptr);
    postGoalDialog("open");
    InitMenuButtonDisabled();
    CheckForClosingMenu();
}

void CloseGoalDialog() {
    EnableMenuButton();
    plume::CharacterHandle dialog = find(hudMovie(), kGoalDialog);
    dialog.setMember(plume::String(kGoalIdMember), plume::ASValue(""));
    CloseQueuedDialog(dialog, kDisabledLabel, "", "");
    postGoalDialog("closed");
}

std::string GetGoalDialogId() {
    // The member is read as a goal id only if it is a string; otherwise the result is empty. The
    // text is copied out before the local buffer it was written to is destroyed.
    const plume::ASValue id = find(hudMovie(), kGoalDialog).getMember(plume::String(kGoalIdMember));
    plume::String text;
    return id.isString() ? std::string(id.toString(text).c_str()) : std::string();
}
