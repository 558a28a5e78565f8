/*
 * Answers questions about the current game mode and forwards camera requests for code that holds
 * no mode itself. Each query starts again from GameServices, where the services, the mode or its
 * cameras may be absent; the answer is then false or null, or the request is dropped.
 */
#include "game/modes/CurrentModeQueries.h"

#include "core/services/GameServices.h"
#include "core/services/GameStateKind.h"
#include "engine/camera/CameraManager.h"
#include "game/data/ModeId.h"
#include "game/modes/EditControls.h"
#include "game/modes/GameMode.h"
#include "lumora/scene/CameraSceneNode.h"

namespace {

// The cameras of the current gameplay state; null without one.
CameraManager* stateCameras() {
    GameServices* game = GameServices::Get();
    GameMode* state = game ? game->GetGameMode() : nullptr;
    return state ? state->GetCameraManager().get() : nullptr;
}

} // namespace

bool IsHomeCareModeActive() {
    GameServices* game = GameServices::Get();
    GameMode* mode = game ? game->GetGameMode() : nullptr;
    // Both tests are needed: the state must be the home island and its active interaction mode the
    // care mode.
    return mode && game->GetGameStateKind() == kHomeIslandState &&
           mode->GetActiveInteractionModeId() == kCareMode;
}

TransitionCamera* GetAnimatedCamera() {
    CameraManager* cameras = stateCameras();
    return cameras ? cameras->GetTransitionCamera() : nullptr;
}

void StartCameraSequence(lumora::scene::ISceneNode* target, float lookAhead, float speed,
                         float easeDistance) {
    CameraManager* cameras = stateCameras();
    // Gives null for a null target as well as for a node that isn't a camera, and no sequence
    // starts then.
    const auto* goal = dynamic_cast<const lumora::scene::CCameraSceneNode*>(target);
    if (cameras && goal) cameras->StartTransition(*goal, lookAhead, speed, easeDistance);
}

void UpdateEdgeScrolling(int32_t x, int32_t y) {
    SetCameraEdgeScroll(x, y);
}

bool IsEdgeScrolling() {
    return IsCameraEdgeScrolling();
}

void StopEdgeScrolling() {
    StopCameraEdgeScroll();
}
