#pragma once

#include <cstdint>
#include <string>

// What the tutorial commands do, one operation per command (the HUD, the menus, the home island's
// modes, the shop and the goals).
namespace tutorial {

void OpenDialog(bool top, bool closeable);
void CloseDialog();
void CloseDialogTop();
void EnableMenuButton(bool on);
void HighlightMenuButton(bool on);
void SetBottomBarButtonEnabled(int32_t button, bool on);
void HighlightBottomBarButton(int32_t button, bool on);
void SelectShopCategory(const std::string& name);
void EnableShopItem(const std::string& name, bool on);
void HighlightShopItem(const std::string& name, bool on);
void SetZoomModeEnabled(bool on);
void HighlightObject(const std::string& templateId, bool on);
// Slots 1 to 4; any other does nothing.
void HighlightMiniShop(int32_t slot, bool on);
void AddCrystals(int32_t amount);
void EnableExitCare(bool on);
void HighlightExitCare(bool on);
void SetWorldInteractionEnabled(bool on);
void ResumeCombatTutorial();
void ShowCareIcons(bool on);
void EnableGoalButton(bool on);
void HighlightGoalButton(bool on);
void HighlightPowerup(bool on);
void HighlightCriticalHit(bool on);
void SetCameraControlEnabled(bool on);
void StartTutorialCombat();
void StartGoals();
void PauseNeedTime(bool on);
void PlayCinematic(const std::string& name);
void ResetCamera();
void ShowHud(bool on);
void EnableCloseMap(bool on);
void EnableStartMission(bool on);
void SetAutomaticRewardPicking(bool on);
void ShowPushNotificationDialog();
void HighlightCloseMap(bool on);
void SetTutorialMode(bool on);
void SetDialogIcon(const std::string& name);

} // namespace tutorial
