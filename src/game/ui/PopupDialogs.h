#pragma once

#include "game/social/PopupQueue.h"

#include <cstdint>
#include <string>

// The modal dialogs through the pop-up queue: the generic prompt of the menu movie and the goal dialog
// of the HUD. Each finds its clip by path; a missing clip still holds its place in the queue.

// The clip enabled, then queued: shown at once unless another dialog is up.
void OpenQueuedDialog(const plume::CharacterHandle& clip, const std::string& openLabel,
                      const std::string& menuName, const Achievement* achievement,
                      PopupQueue::ShownCallback onShown);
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

// The goal dialog "DialogGoal": any shown goal is closed first ("closed" is posted before "open").
void ShowGoalDialog(const std::string& goalId);
void CloseGoalDialog();
// The goal shown, or empty.
std::string GetGoalDialogId();
