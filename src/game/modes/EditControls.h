#pragma once

#include "lumora/math/Vector3d.h"

#include <cstdint>
#include <string>

// What the island's drag controllers ask of the HUD and of the current camera: the edit mode's
// control buttons, the switch between the edit and the care look, the sell prompt, and the camera's
// scrolling at the screen edges. Each does nothing without a game, a HUD or a camera.

// The HUD clip of the four edit buttons.
extern const char kControlButtonsClip[];
// Button 0 to 3 shows the icon frame (0 confirm, 1 cancel, 2 store, 3 sell, 4 rotate).
void SetControlButtonIcon(int32_t button, int32_t frame);
void SetControlButtonsLayout(int32_t frame);
void ShowControlButtons();
void HideControlButtons();
void MoveControlButtonsTo(int32_t x, int32_t y);
// The HUD's "changeMode" to "Edit" or "Care", then the current gameplay state's view.
void SetHudEditMode(bool edit);

// The current camera manager's island view placed anew, with the remembered control flag.
void ResetCamera();
// Whether the player's fingers move the current camera; remembered for the next state (on at start).
void SetCameraControlEnabled(bool enabled);
bool IsCameraControlEnabled();
// The current island camera looks at the ground point under the position.
void FocusCameraOn(const lumora::core::vector3df& position);
// On the home island the care mode's camera glides to show the point; elsewhere nothing.
void FocusCareCamera(const lumora::core::vector3df& position);

bool IsCameraEdgeScrolling();
void StopCameraEdgeScroll();
void SetCameraEdgeScroll(int32_t x, int32_t y);

// Posts "EVT_SPEND_OUTOFCASH", has the shop note the request (untracked) and opens the hard-currency
// shop's menu on the tab with the message.
void OpenHardCashShop(int32_t tab, const std::string& text);
