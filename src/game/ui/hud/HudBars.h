#pragma once

#include <cstdint>

// The HUD's bars: the bottom bar with its menu entries and quit buttons, the top bar with its counters
// and the maker's button, the edit-mode control buttons, the care view's close button, the tutorial's
// highlights, and the switches between the island's modes. Each finds its clip by path in the HUD
// movie and does nothing without the HUD or the clip.

// The bottom bar's entries by index: options, friends, story, shop, edit, bag, the maker's entry.
enum class BottomBarEntry : int32_t { Options, Friends, Story, Shop, Edit, Bag, Tarnwick, Count };

void SetBottomBarButtonEnabled(BottomBarEntry entry, bool enabled);
void SetOptionsButtonEnabled(bool enabled);
void SetFriendsButtonEnabled(bool enabled);
void SetStoryButtonEnabled(bool enabled);
void SetShopButtonEnabled(bool enabled);
void SetEditButtonEnabled(bool enabled);
void SetBagButtonEnabled(bool enabled);
void SetTarnwickEntryEnabled(bool enabled);
void HighlightBottomBarButton(BottomBarEntry entry, bool on);
void HighlightFriendsButton();
void HighlightStoryButton();
void HighlightShopButton();
void HighlightEditButton();
void UnhighlightStoryButton();
void UnhighlightShopButton();
// Every entry's highlight off, in entry order.
void UnhighlightBottomBarButtons();
void CheckForClosingMenu();
void NotifyMenuOpening();
void LoadBottomBarContent();
void LoadBottomBarMonsterList();
void HideBottomBarMonster(int32_t slot);

// The bottom bar's menu button.
void ShowMenuButton();
void EnableMenuButton();
// Back on its "init" frame, then disabled.
void InitMenuButtonDisabled();
// Back on its "init" frame and hidden; the bar is asked whether a menu closes.
void ResetMenuButton(bool closing);
void SetQuitButtonEnabled(bool enabled);
void SetQuitCombatButtonEnabled(bool enabled);
void SetQuitMapButtonEnabled(bool enabled);

// The top bar.
void SetTopBarVisible(bool visible);
void ShowTarnwickButton();
void HideTarnwickButton();
void SetTarnwickButtonEnabled(bool enabled);
// The maker's button and the four counters' buttons.
void SetTopBarButtonsEnabled(bool enabled);
// The experience gauge stops at the percentage; the level field shows at most seven digits.
void SetXpBar(int32_t percent, int32_t level);

// The edit mode's control buttons and the care view's close button.
void ShowControlButtons();
void HideControlButtons();
void SetControlButtonsFrame(int32_t frame);
// Index 0 to 3; other indexes do nothing.
void SetControlButtonIcon(int32_t index, int32_t frame);
void SetControlButtonOneEnabled(bool enabled);
void ShowCareCloseButton();
void HideCareCloseButton();

// The tutorial's highlight of a clip: the clip's "highlight" child.
void SetHighlightVisible(const char* clipPath, bool visible);
void HighlightGoalButton();
void UnhighlightGoalButton();
void HighlightMenuButton();
void UnhighlightMenuButton();
void HighlightQuitMapButton();
void UnhighlightQuitMapButton();
// The monster panel's mini-shop items, index 0 to 3.
void HighlightMiniShopItem(int32_t index);
void UnhighlightMiniShopItem(int32_t index);

// The bar's mode for the island's special modes; all but the combat one act on the home island only.
void SetHudForLottery(bool enter);
void SetHudMapMode(bool enter);
void SetHudEditMode(bool enter);
void SetHudCombatMode(bool enter);

// The care close button hidden and the home island back in its care view; a visit keeps its view.
void ReturnToCareMode();
// Whether the close-up shows the monster panel's skip button; on the home island only.
void SetCloseUpSkipAllowed(bool allowed);
// Whether the campaign map takes touches; on the home island only.
void SetCampaignMapEnabled(bool enabled);
// The bar's monster list gets the whole seconds left of every monster from evolution level 2 whose
// saved origin is 0, in the manager's order.
void UpdateMonstersTime();

// The HUD takes touches again, or passes them all on, and so does the gesture manager.
void EnableHudInput();
void DisableHudInput();
