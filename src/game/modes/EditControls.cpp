/*
 * Reaches the HUD and the current game mode's cameras for callers that hold neither. The helpers
 * look the objects up from GameServices on each call, so a change of mode takes effect at the next
 * call, and a camera call without a mode does nothing. The only state kept here is the camera
 * control flag, which outlives the modes: SetCameraControlEnabled stores it, and ResetCamera hands
 * it to the camera manager of the moment.
 */
#include "game/modes/EditControls.h"

#include "core/audio/AudioEvent.h"
#include "core/services/GameServices.h"
#include "core/services/GameStateKind.h"
#include "engine/camera/CameraManager.h"
#include "engine/camera/ZoomCamera.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/Hud.h"
#include "engine/ui/MenuManager.h"
#include "game/data/HomeIslandControls.h"
#include "game/economy/Shop.h"
#include "game/modes/CareMode.h"
#include "game/modes/GameMode.h"

const char kControlButtonsClip[] = "control_buttons";

namespace {

CameraManager* currentCameras() {
    GameServices* game = GameServices::Get();
    GameMode* mode = game ? game->GetGameMode() : nullptr;
    return mode ? mode->GetCameraManager().get() : nullptr;
}

ZoomCamera* currentZoomCamera() {
    CameraManager* cameras = currentCameras();
    return cameras ? cameras->GetZoomCamera() : nullptr;
}

bool cameraControlEnabled = true;

} // namespace

void MoveControlButtonsTo(int32_t x, int32_t y) {
    if (Hud* h = GetGameHud()) h->SetClipPosition(kControlButtonsClip, x, y);
}

void ResetCamera() {
    CameraManager* cameras = currentCameras();
    if (!cameras) return;
    cameras->ActivateZoomCamera();
    SetCameraControlEnabled(cameraControlEnabled);
}

void SetCameraControlEnabled(bool enabled) {
    // Stored before the camera check, so a value set while there is no mode still reaches the
    // cameras at the next ResetCamera.
    cameraControlEnabled = enabled;
    CameraManager* cameras = currentCameras();
    if (!cameras) return;
    if (enabled)
        cameras->EnableControl();
    else
        cameras->DisableControl();
}

bool IsCameraControlEnabled() {
    return cameraControlEnabled;
}

void FocusCameraOn(const lumora::core::vector3df& position) {
    ZoomCamera* camera = currentZoomCamera();
    const CameraManager::NodePtr target = camera ? camera->GetTarget() : nullptr;
    if (!target) return;
    // Only X and Z move, the target keeps its height: a target at (1, 5, 2) sent to (10, 0, 20)
    // ends at (10, 5, 20).
    target->setPosition(lumora::core::vector3df(position.X, target->getPosition().Y, position.Z));
    target->updateAbsoluteTransformation();
    camera->Follow();
}

void FocusCareCamera(const lumora::core::vector3df& position) {
    GameServices* game = GameServices::Get();
    if (!game || game->GetGameStateKind() != kHomeIslandState) return;
    auto* home = HomeIslandControlsOf(game->GetGameMode());
    if (CareMode* care = home ? home->GetCareMode() : nullptr) care->FocusOn(position);
}

bool IsCameraEdgeScrolling() {
    const ZoomCamera* camera = currentZoomCamera();
    return camera && camera->IsEdgeScrolling();
}

void StopCameraEdgeScroll() {
    if (ZoomCamera* camera = currentZoomCamera()) camera->ClearEdgeScroll();
}

void SetCameraEdgeScroll(int32_t x, int32_t y) {
    if (ZoomCamera* camera = currentZoomCamera()) camera->SetEdgeScroll(x, y);
}

void OpenHardCashShop(int32_t tab, const std::string& text) {
    static constexpr char kCashShopMenu[] = "menu_hardCashShop";
    // Posted before the service check, so the sound does not depend on a running game.
    core::audio::AudioEvent("EVT_SPEND_OUTOFCASH").Post();
    GameServices* game = GameServices::Get();
    if (!game) return;
    // Shop, HUD and menus are guarded one by one, so a missing one does not stop the others.
    if (Shop* shop = game->GetShop()) shop->OpenHardCashShop(false, tab, text);
    if (Hud* h = game->GetHud()) h->CallMethod(kCashShopMenu, "open", {std::to_string(tab), text});
    if (MenuManager* menus = game->GetMenuManager()) menus->PushMenu(kCashShopMenu);
}
