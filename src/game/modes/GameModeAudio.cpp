// The world game modes' part of the game's audio, once a frame.
#include "core/audio/AmbienceMixer.h"
#include "core/audio/GameAudio.h"
#include "core/audio/SoundManager.h"
#include "core/services/GameServices.h"
#include "engine/camera/BaseCamera.h"
#include "engine/camera/CameraManager.h"
#include "game/modes/GameMode.h"
#include "game/modes/InteractionMode.h"
#include "lumora/scene/SceneManager.h"

namespace {

enum InteractionModeId : int32_t {
    kCare = 1,
    kZoom = 2,
    kEdit = 3,
    kCombat = 4,
    kCampaignMap = 5,
    kLottery = 7
};
constexpr int32_t kHomeIsland = 0;

// The ambience of the home island's interaction mode; the edit mode keeps the current one.
int32_t ambienceStateOf(int32_t mode, int32_t current) {
    switch (mode) {
    case kCombat:
        return AmbienceMixer::kSilent;
    case kCampaignMap:
        return AmbienceMixer::kCampaignMap;
    case kLottery:
        return AmbienceMixer::kLottery;
    case kEdit:
        return current;
    default: // care, zoom, and the island before a mode is chosen
        return AmbienceMixer::kZoomLayers;
    }
}

} // namespace

void GameMode::UpdateAudio(float seconds) {
    GameAudio* audio = game_.GetGameAudio();
    if (!audio) return;
    lumora::scene::CSceneManager* scene = game_.GetSceneManager();
    lumora::scene::CCameraSceneNode* camera = scene ? scene->getActiveCamera() : nullptr;
    if (camera) {
        const lumora::core::vector3df at = camera->getAbsolutePosition();
        const lumora::core::vector3df ahead = camera->getTarget() - at;
        const lumora::core::vector3df& up = camera->getUpVector();
        const float position[3] = {at.X, at.Y, at.Z};
        const float forward[3] = {ahead.X, ahead.Y, ahead.Z};
        const float upward[3] = {up.X, up.Y, up.Z};
        audio->GetSoundManager().SetListener(position, forward, upward);
    }
    const int32_t mode = GetActiveInteractionModeId();
    GameAudio::WorldView view;
    view.lottery = GetKind() == kHomeIsland && mode == kLottery;
    view.gameplayCamera = camera && cameraManager_ && camera == cameraManager_->GetActiveController();
    audio->UpdateObjectSounds(view);
    audio->GetMusicPlayer().Update(seconds);
    const int32_t state =
        GetKind() == kHomeIsland ? ambienceStateOf(mode, ambienceState_) : AmbienceMixer::kZoomLayers;
    if (state != ambienceState_) {
        ambienceState_ = state;
        audio->GetAmbienceMixer().SetState(state);
    }
}
