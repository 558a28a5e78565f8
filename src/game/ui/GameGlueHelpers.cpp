#include "game/ui/GameGlueHelpers.h"

#include "core/audio/AudioEvent.h"
#include "core/native/PlatformNotifications.h"
#include "core/services/GameServices.h"
#include "game/data/CharacterUpdater.h"
#include "game/economy/PlayerProfile.h"
#include "game/modes/GameMode.h"
#include "twf/fs/Fs.h"

#include <fstream>

namespace {

constexpr int32_t kHomeIsland = 0;
constexpr int32_t kVisit = 1;
constexpr int32_t kRandomVisit = 2;
constexpr int32_t kCareMode = 1;
constexpr char kVersionFile[] = "data/version";
constexpr char kNoVersion[] = "no version found";

} // namespace

void PlaySoundEvent(const std::string& name) {
    if (!name.empty()) core::audio::AudioEvent(name).Post();
}

void PlaySoundEvent3D(const std::string& name, float x, float y, float z) {
    if (!name.empty()) core::audio::AudioEvent(name).PostAt(x, y, z);
}

void OpenUrl(const char* url) {
    nativeOpenURL(url);
}

std::string ReadVersionFile() {
    // The bundle's file, wherever the process was started from.
    const twf::Fs* fs = twf::Fs::get();
    std::ifstream in(std::string(fs ? fs->getBundlePath() : "") + kVersionFile);
    std::string line;
    if (!in || !std::getline(in, line)) return kNoVersion;
    return line;
}

int32_t GetPlayerLevel() {
    GameServices* game = GameServices::Get();
    const game::player::PlayerProfile* profile = game ? game->GetPlayerProfile() : nullptr;
    return profile ? int32_t(profile->GetLevel()) : 0;
}

bool IsVisitState() {
    GameServices* game = GameServices::Get();
    const int32_t kind = game ? game->GetGameStateKind() : kHomeIsland;
    return kind == kVisit || kind == kRandomVisit;
}

bool IsHomeCareModeActive() {
    GameServices* game = GameServices::Get();
    GameMode* mode = game ? game->GetGameMode() : nullptr;
    return mode && game->GetGameStateKind() == kHomeIsland && mode->GetActiveInteractionModeId() == kCareMode;
}

void SetSimulationPaused(bool paused) {
    if (GameServices* game = GameServices::Get()) game->GetCharacterUpdater().SetPaused(paused);
}
