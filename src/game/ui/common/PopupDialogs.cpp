/*
 * Fills, opens and closes dialogs of two movies: the prompt of the menu movie and the goal,
 * reward, level-up and achievement clips of the HUD movie. An opening function finds its clip by
 * path, writes the data it has into the clip, then hands it to OpenQueuedDialog, which enables it
 * and pushes it on the DialogQueue; closing mostly goes back through CloseQueuedDialog.
 * ShowPromptNow and PopPromptMenu go round that queue and work on the menu stack. Both routes fill
 * the same prompt clip, so it holds one prompt's contents at a time.
 */
#include "game/ui/common/PopupDialogs.h"

#include "core/audio/AmbienceMixer.h"
#include "core/audio/AudioEvent.h"
#include "core/audio/GameAudio.h"
#include "core/constants/ConstantsTable.h"
#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/localization/TextId.h"
#include "core/services/GameServices.h"
#include "engine/ui/FlashScriptCommandEvent.h"
#include "engine/ui/FriendProviders.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/Hud.h"
#include "engine/ui/MenuManager.h"
#include "engine/ui/UiFlags.h"
#include "game/goals/Achievement.h"
#include "game/social/FriendManager.h"
#include "game/ui/hud/HudBars.h"
#include "game/ui/social/SocialMenus.h"
#include "plume/base/Point.h"
#include "plume/fx/FlashFX.h"
#include "plume/player/Player.h"
#include "plume/script/ASArray.h"

namespace {

constexpr char kPrompt[] = "menu_prompt";
constexpr char kGoalDialog[] = "DialogGoal";
// Holds the goal's text id on the goal dialog and an index on the goals and rewards clips. An
// empty string on the dialog means that no goal is named.
constexpr char kGoalIdMember[] = "goal_id";
// Equal to the clip's path, but this is the name of the posted command; renaming the clip in the
// movie leaves this one as it is.
constexpr char kGoalDialogCommand[] = "DialogGoal";
constexpr char kGoalSlots[] = "DialogGoal.goals";
constexpr char kRewardsDialog[] = "DialogRewards";
constexpr char kRewards[] = "DialogRewards.rewards";
constexpr char kActivatedLabel[] = "activated";
constexpr char kDisabledLabel[] = "disabled";
constexpr char kGoalsCloseSound[] = "EVT_GOALS_CLOSE";
constexpr char kPromptShade[] = "menus_Prompt.shade";
constexpr char kPlayerLevelUp[] = "LevelUpDialogPlayer";
constexpr char kMonsterLevelUp[] = "LevelUpDialogMonster";
constexpr char kMonsterIdMember[] = "monsterId";
constexpr uint32_t kConnectOnFacebookText = TextId(kMenusTexts, 65);
constexpr uint32_t kConnectOnCommunityText = TextId(kMenusTexts, 66);
constexpr uint32_t kConnectNoText = TextId(kMenusTexts, 157);
// The monster's level-up dialog waits beside the screen while closed.
constexpr float kOffScreenX = 1000.0f;
constexpr char kAchievementShareClip[] = "achievementShare";
constexpr char kShowLabel[] = "show";
constexpr char kHideLabel[] = "hide";

plume::FlashFX* menuMovie() {
    MenuManager* menus = GetGameMenus();
    return menus ? menus->GetMovie() : nullptr;
}

plume::FlashFX* popupHudMovie() {
    Hud* hud = GetGameHud();
    return hud ? hud->GetMovie() : nullptr;
}

// Takes a null movie and then gives an empty handle, so callers can pass the result of menuMovie()
// or popupHudMovie() without a test. Most of them also use the handle without asking isValid().
plume::CharacterHandle find(plume::FlashFX* movie, const char* path) {
    return movie ? movie->find(path) : plume::CharacterHandle();
}

void postGoalDialog(const char* argument) {
    engine::swf::FlashScriptCommandEvent(kGoalDialogCommand, argument, 0).Post();
}

// The goal dialog is shown and queued once its member holds the goal.
void openGoalDialog(plume::CharacterHandle dialog) {
    // The clip is queued before "open" is posted. The menu button is disabled after that because
    // CloseGoalDialog, which both callers run first, has just enabled it.
    OpenQueuedDialog(dialog, kActivatedLabel, "", nullptr, nullptr);
    postGoalDialog("open");
    InitMenuButtonDisabled();
    CheckForClosingMenu();
}

} // namespace

void OpenQueuedDialog(const plume::CharacterHandle& clip, const std::string& openLabel,
                      const std::string& menuName, const Achievement* achievement,
                      DialogQueue::ShownCallback onShown) {
    // The clip comes in const, so setEnabled is called on a copy of the handle. This happens even
    // without game services, when nothing gets queued.
    plume::CharacterHandle enabled = clip;
    enabled.setEnabled(true);
    if (GameServices* game = GameServices::Get())
        game->GetDialogQueue().Push(clip, openLabel, menuName, achievement, onShown);
}

void CloseQueuedDialog(const plume::CharacterHandle& clip, const std::string& closeLabel,
                       const std::string& menuName, const std::string& achievementName) {
    plume::CharacterHandle disabled = clip;
    disabled.setEnabled(false);
    if (GameServices* game = GameServices::Get())
        game->GetDialogQueue().Remove(clip, closeLabel, menuName, achievementName);
}

bool IsPopupShowing() {
    GameServices* game = GameServices::Get();
    // Without game services there is no queue to ask and the answer is false.
    return game && game->GetDialogQueue().HasShowable();
}

plume::CharacterHandle FillPrompt(const char* uid, const char* message, const char* button1,
                                  const char* button2, const char* button3, const char* icon) {
    plume::FlashFX* movie = menuMovie();
    plume::CharacterHandle prompt = find(movie, kPrompt);
    plume::Player* player = movie ? movie->getPlayer() : nullptr;
    // A missing clip or player ends the filling, but the handle is still returned, valid or not:
    // ShowGenericPrompt queues it and ShowPromptNow pushes the menu all the same.
    if (!prompt.isValid() || !player) return prompt;
    // Held by the smart pointer until both script calls are done, since the fill below is given
    // the array as a raw pointer.
    plume::smart_ptr<plume::ASArray> buttons(new plume::ASArray(player));
    if (button1) buttons->push(plume::ASValue(button1));
    // button3 is tested inside the test for button2, so "Yes", null, "Later" gives an array with
    // "Yes" alone, while three labels give all three in order.
    if (button2) {
        buttons->push(plume::ASValue(button2));
        if (button3) buttons->push(plume::ASValue(button3));
    }
    // Kept in a local string because its c_str() may serve as the icon, and that pointer has to
    // last until fillPrompt is invoked.
    const std::string defaultIcon = ConstantsTable::GetInstance().Get(ConstantId::ResourcePath).GetString();
    const plume::ASValue fill[] = {plume::ASValue(icon ? icon : defaultIcon.c_str()),
                                   plume::ASValue(message ? message : ""),
                                   plume::ASValue(static_cast<plume::ASObject*>(buttons.get()))};
    prompt.invokeMethod("fillPrompt", fill, int(std::size(fill)));
    // Set for a null uid too, as an empty string, so that the previous prompt's uid does not stay
    // on the shared clip.
    const plume::ASValue id(uid ? uid : "");
    prompt.invokeMethod("setUid", &id, 1);
    return prompt;
}

void ShowGenericPrompt(const char* uid, const char* message, const char* button1, const char* button2,
                       const char* button3, const char* icon) {
    // The prompt is a menu as well as a clip, so its menu name goes along; the HUD's dialogs pass
    // an empty one.
    OpenQueuedDialog(FillPrompt(uid, message, button1, button2, button3, icon), "", kPrompt, nullptr,
                     nullptr);
}

void ShowPromptNow(const char* uid, const char* message, const char* button1, const char* button2,
                   const char* button3, const char* icon) {
    FillPrompt(uid, message, button1, button2, button3, icon);
    if (MenuManager* menus = GetGameMenus()) menus->PushMenu(kPrompt);
}

void ClosePrompt() {
    CloseQueuedDialog(find(menuMovie(), kPrompt), "", kPrompt, "");
}

void PopPromptMenu() {
    if (MenuManager* menus = GetGameMenus()) menus->PopMenu(kPrompt);
}

void ShowPromptShade() {
    find(menuMovie(), kPromptShade).setVisible(true);
}

void HidePromptShade() {
    find(menuMovie(), kPromptShade).setVisible(false);
}

void ShowConnectionErrorPrompt(const char* message) {
    // A further error while one is open is dropped together with its message. OnErrorPromptShown
    // comes last, once the prompt has been filled and pushed.
    if (IsErrorPromptOpen()) return;
    const std::string button = GetLocalizedText(kOkButtonText);
    const std::string icon = ConstantsTable::GetInstance().Get(ConstantId::PromptTitle).GetString();
    ShowPromptNow(kConnectionErrorPromptUid, message, button.c_str(), nullptr, nullptr, icon.c_str());
    OnErrorPromptShown();
}

void CloseConnectionErrorPrompt() {
    // The pop and the shade are done even when no error prompt is marked open; OnErrorPromptClosed
    // is kept for the case where one is.
    PopPromptMenu();
    HidePromptShade();
    if (IsErrorPromptOpen()) OnErrorPromptClosed();
}

void ShowSocialConnectPrompt(const char* uid) {
    GameServices* game = GameServices::Get();
    const FriendManager* friends = game ? game->GetFriendManager() : nullptr;
    // Logged in to the community service but not to Facebook picks text 66. Logged in to both, to
    // neither or to Facebook alone picks text 65, as does a missing friend manager.
    const bool onCommunityOnly =
        friends && !friends->IsLoggedIn(kFacebookProviderBit, FriendManager::kConnectionsLogin) &&
        friends->IsLoggedIn(kCommunityProviderBit, FriendManager::kConnectionsLogin);
    const std::string message =
        GetLocalizedText(onCommunityOnly ? kConnectOnCommunityText : kConnectOnFacebookText);
    const std::string yes = GetLocalizedText(kConfirmText);
    const std::string no = GetLocalizedText(kConnectNoText);
    const std::string icon =
        ConstantsTable::GetInstance().Get(ConstantId::SocialConnectPromptTitle).GetString();
    ShowPromptShade();
    ShowPromptNow(uid, message.c_str(), yes.c_str(), no.c_str(), nullptr, icon.c_str());
}

void ShowGoalDialog(const std::string& goalId) {
    // Closing empties goal_id, so the new id has to be written after it; in the other order the
    // dialog would open with no goal named.
    CloseGoalDialog();
    plume::CharacterHandle dialog = find(popupHudMovie(), kGoalDialog);
    dialog.setVisible(true);
    dialog.setMember(plume::String(kGoalIdMember), plume::ASValue(goalId.c_str()));
    openGoalDialog(dialog);
}

void ShowGoalDialogAt(int32_t index) {
    CloseGoalDialog();
    plume::CharacterHandle slots = find(popupHudMovie(), kGoalSlots);
    // The index goes to the goals clip as a number and must be there before onPopulate runs. The
    // dialog's own goal_id, which GetGoalDialogId reads, is not written in this function.
    slots.setMember(plume::String(kGoalIdMember), plume::ASValue(double(index)));
    slots.invokeMethod("onPopulate");
    plume::CharacterHandle dialog = find(popupHudMovie(), kGoalDialog);
    dialog.setVisible(true);
    openGoalDialog(dialog);
}

void CloseGoalDialog() {
    // Nothing here tests whether a goal is open: the menu button is enabled and "closed" posted
    // even when none was, as on the first ShowGoalDialog.
    EnableMenuButton();
    plume::CharacterHandle dialog = find(popupHudMovie(), kGoalDialog);
    dialog.setMember(plume::String(kGoalIdMember), plume::ASValue(""));
    CloseQueuedDialog(dialog, kDisabledLabel, "", "");
    postGoalDialog("closed");
}

std::string GetGoalDialogId() {
    const plume::ASValue id = find(popupHudMovie(), kGoalDialog).getMember(plume::String(kGoalIdMember));
    plume::String text;
    // A member that is missing or holds a number is no string and gives the empty text.
    return id.isString() ? std::string(id.toString(text).c_str()) : std::string();
}

void ShowGoalRewards(int32_t index) {
    plume::CharacterHandle rewards = find(popupHudMovie(), kRewards);
    // The number is set on the inner rewards clip, while the queue below gets the outer dialog
    // that contains it.
    rewards.setMember(plume::String(kGoalIdMember), plume::ASValue(double(index)));
    rewards.invokeMethod("onPopulate");
    OpenQueuedDialog(find(popupHudMovie(), kRewardsDialog), kActivatedLabel, "", nullptr, nullptr);
}

void DisableRewardsDialog() {
    const plume::CharacterHandle dialog = find(popupHudMovie(), kRewardsDialog);
    // Keeps the closing sound from playing for a dialog that is not on screen. One that is queued
    // but not yet visible therefore stays queued.
    if (!dialog.isVisible()) return;
    CloseQueuedDialog(dialog, kDisabledLabel, "", "");
    core::audio::AudioEvent(kGoalsCloseSound).Post();
}

void SetLevelUpShareEnabled(bool enabled) {
    const plume::ASValue share(enabled);
    find(popupHudMovie(), kPlayerLevelUp).invokeMethod("enableShare", &share, 1);
}

void CloseLevelUpDialogPlayer() {
    plume::CharacterHandle dialog = find(popupHudMovie(), kPlayerLevelUp);
    CloseQueuedDialog(dialog, "", "", "");
    dialog.setEnabled(false);
    dialog.setVisible(false);
    GameServices* game = GameServices::Get();
    // Skipped when there is no audio; the requirement below is sent either way, so whatever waits
    // for the dialog to close still hears of it.
    if (GameAudio* audio = game ? game->GetGameAudio() : nullptr) audio->GetAmbienceMixer().SetMuted(false);
    RequirementEvent(kLevelUpDialogClosed).Send();
}

void ShowLevelUpDialogMonster(const std::string& monsterId) {
    plume::CharacterHandle dialog = find(popupHudMovie(), kMonsterLevelUp);
    dialog.setMember(plume::String(kMonsterIdMember), plume::ASValue(monsterId.c_str()));
    // Brought back from the place beside the screen where CloseLevelUpDialogMonster leaves it.
    dialog.setPosition(plume::Point(0.0f, 0.0f));
    // OpenQueuedDialog enables the clip again at once, but nothing in this function makes it
    // visible; that is left to the queue.
    dialog.setEnabled(false);
    dialog.setVisible(false);
    OpenQueuedDialog(dialog, "", "", nullptr, nullptr);
}

void CloseLevelUpDialogMonster() {
    plume::CharacterHandle dialog = find(popupHudMovie(), kMonsterLevelUp);
    dialog.setPosition(plume::Point(kOffScreenX, 0.0f));
    CloseQueuedDialog(dialog, "", "", "");
}

void ShowAchievementShare(const Achievement& achievement) {
    OpenQueuedDialog(find(popupHudMovie(), kAchievementShareClip), kShowLabel, "", &achievement, nullptr);
}

void HideAchievementShare(const std::string& achievementName, bool animated) {
    plume::CharacterHandle popup = find(popupHudMovie(), kAchievementShareClip);
    // The animated way also disables the clip, through CloseQueuedDialog; the plain way leaves it
    // enabled.
    if (animated)
        CloseQueuedDialog(popup, kHideLabel, "", achievementName);
    else
        popup.setVisible(false);
}
