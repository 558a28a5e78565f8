#pragma once

#include "game/social/DialogQueue.h"

#include <cstdint>
#include <string>

// The modal dialogs through the pop-up queue: the generic prompt of the menu movie and the goal dialog
// of the HUD. Each finds its clip by path; a missing clip still holds its place in the queue.

// The clip enabled, then queued: shown at once unless another dialog is up.
void OpenQueuedDialog(const plume::CharacterHandle& clip, const std::string& openLabel,
                      const std::string& menuName, const Achievement* achievement,
                      DialogQueue::ShownCallback onShown);
// The clip disabled, then its entry hidden and taken out (the entry's own menu name counts).
void CloseQueuedDialog(const plume::CharacterHandle& clip, const std::string& closeLabel,
                       const std::string& menuName, const std::string& achievementName);
// Whether a queued dialog may be on screen now.
bool IsPopupShowing();

// "menu_prompt" filled: its icon (the resource path's picture when null), message and buttons (button3
// only with button2), and the uid its answer carries.
plume::CharacterHandle FillPrompt(const char* uid, const char* message, const char* button1,
                                  const char* button2, const char* button3, const char* icon);
// Filled, then queued.
void ShowGenericPrompt(const char* uid, const char* message, const char* button1, const char* button2,
                       const char* button3, const char* icon);
// Filled, then pushed at once past the queue.
void ShowPromptNow(const char* uid, const char* message, const char* button1, const char* button2,
                   const char* button3, const char* icon);
// The queued prompt hidden and "menu_prompt" popped.
void ClosePrompt();
void PopPromptMenu();

// The menus' shade behind a prompt.
void ShowPromptShade();
void HidePromptShade();
// One connection error prompt at a time, past the queue: an open connection menu closes and comes back
// when the prompt closes. Its answer carries the id below.
inline constexpr char kConnectionErrorPromptUid[] = "GenericErrorMsgPrompt";
void ShowConnectionErrorPrompt(const char* message);
void CloseConnectionErrorPrompt();
// The offer to connect, past the queue over the shade: the community service's text when the player
// is logged in there but not on Facebook, else Facebook's.
void ShowSocialConnectPrompt(const char* uid);

// The goal dialog "DialogGoal": any shown goal is closed first ("closed" is posted before "open").
void ShowGoalDialog(const std::string& goalId);
// The goal panel's slot of the index.
void ShowGoalDialogAt(int32_t index);
void CloseGoalDialog();
// The goal shown, or empty.
std::string GetGoalDialogId();
// The rewards of the active goal of the 1-based number, queued.
void ShowGoalRewards(int32_t index);
// Closed only when it shows, with its sound.
void DisableRewardsDialog();

// The level-up dialogs of the player and of a monster, queued.
void SetLevelUpShareEnabled(bool enabled);
// The ambience back and requirement 84 sent.
void CloseLevelUpDialogPlayer();
void ShowLevelUpDialogMonster(const std::string& monsterId);
// Moved out of the screen and taken out of the queue.
void CloseLevelUpDialogMonster();

// The achievement's pop-up, queued: it waits for the care view.
void ShowAchievementShare(const Achievement& achievement);
// Animated: its entry, found by the name, plays "hide" and goes; otherwise the clip only hides and the
// entry stays queued.
void HideAchievementShare(const std::string& achievementName, bool animated);
