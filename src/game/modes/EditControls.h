#pragma once

#include "lumora/math/Vector3d.h"

#include <cstdint>
#include <string>

// What the island's drag controllers ask of the HUD and of the current camera: the place of
// the edit mode's control buttons, the sell prompt, and the camera's
// scrolling at the screen edges. Each does nothing without a game, a HUD or a camera.

// The HUD clip of the four edit buttons.
extern const char kControlButtonsClip[];
void MoveControlButtonsTo(int32_t x, int32_t y);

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
