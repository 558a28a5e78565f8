// The world game modes' part of the game's audio, once a frame.
#include "core/audio/AmbienceMixer.h"
#include "core/audio/GameAudio.h"
#include "core/audio/SoundManager.h"
#include "core/services/GameServices.h"
#include "core/services/GameStateKind.h"
#include "engine/camera/BaseCamera.h"
#include "engine/camera/CameraManager.h"
#include "game/data/ModeId.h"
#include "game/modes/GameMode.h"
#include "game/modes/InteractionMode.h"
#include "lumora/scene/SceneManager.h"

namespace {} // namespace

void GameMode::UpdateAudio(float seconds) {
    UpdateMusic(seconds);
    UpdateListenerAndWorldSounds();
}

void GameMode::UpdateMusic(float seconds) {
    if (GameAudio* audio = game_.GetGameAudio()) audio->GetMusicPlayer().Update(seconds);
}

void GameMode::UpdateListenerAndWorldSounds() {
    GameAudio* audio = game_.GetGameAudio();
    if (!audio) return;
    lumora::scene::CSceneManager* scene = game_.GetSceneManager();
    lumora::scene::CCameraSceneNode* camera = scene ? scene->getActiveCamera() : nullptr;
    const int32_t mode = GetActiveInteractionModeId();
    if (camera) {
        const lumora::core::vector3df& target = camera->getTarget();
        lumora::core::vector3df at = camera->getAbsolutePosition();
        const lumora::core::vector3df ahead = target - at;
        // Over the island the player hears from above the point the camera looks at.
        if (GetKind() == kHomeIslandState && (mode == kCareMode || mode == kEditMode))
            at = lumora::core::vector3df(target.X, target.Y + at.Y, target.Z);
        const lumora::core::vector3df& up = camera->getUpVector();
        const float position[3] = {at.X, at.Y, at.Z};
        const float forward[3] = {ahead.X, ahead.Y, ahead.Z};
        const float upward[3] = {up.X, up.Y, up.Z};
        audio->GetSoundManager().SetListener(position, forward, upward);
    }
    GameAudio::WorldView view;
    view.lottery = GetKind() == kHomeIslandState && mode == kLotteryMode;
    view.gameplayCamera = camera && cameraManager_ && camera == cameraManager_->GetActiveController();
    audio->UpdateObjectSounds(view);
    // The home island sets its ambience as it changes modes; a visit keeps the zoom layers.
    if (GetKind() != kHomeIslandState && !visitAmbienceSet_) {
        visitAmbienceSet_ = true;
        audio->GetAmbienceMixer().SetState(AmbienceMixer::kZoomLayers);
    }
}
