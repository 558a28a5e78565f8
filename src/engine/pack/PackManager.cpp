#include "engine/pack/PackManager.h"

#include "core/game/Game.h"
#include "core/settings/SettingsStore.h"
#include "game/data/save/SaveArchive.h"

#include <algorithm>

namespace {

constexpr int32_t kFirstPackLanguage = 6;
constexpr int32_t kLastPackLanguage = 9;
const std::string kLanguagePack = "PACK_LANGUAGES";

} // namespace

PackManager::PackState PackManager::GetPackState(const std::string& name) const {
    auto found = states_.find(name);
    return found == states_.end() ? NOT_DOWNLOADED : found->second;
}

const std::string& PackManager::GetLanguagePackName() const {
    return kLanguagePack;
}

bool PackManager::IsLanguageAvailable(int32_t language) {
    if (language < kFirstPackLanguage || language > kLastPackLanguage || !Game::IsDlcEnabled()) return true;
    if (SettingsStore::GetInstance().Has(kLanguagePack)) return true;
    if (std::find(downloadQueue_.begin(), downloadQueue_.end(), kLanguagePack) == downloadQueue_.end())
        downloadQueue_.push_back(kLanguagePack);
    requestedLanguage_ = language;
    return false;
}

void PackManager::Save(SaveArchive& archive) const {
    const bool downloads = Game::IsDlcEnabled();
    PackList saved;
    for (const std::string& name : playerPacks_)
        if (name != kLanguagePack && (!downloads || GetPackState(name) == INSTALLED)) saved.push_back(name);
    archive.WriteSize(uint32_t(saved.size()));
    for (const std::string& name : saved)
        archive.WriteString(name);
}

void PackManager::Load(SaveArchive& archive) {
    uint32_t count = 0;
    archive.ReadSize(count);
    std::string name;
    for (uint32_t i = 0; i < count && !archive.HasReadError(); ++i)
        archive.ReadString(name);
}

void PackManager::ReadPackList(SaveArchive& archive) {
    friendPacks_.clear();
    uint32_t count = 0;
    archive.ReadSize(count);
    for (uint32_t i = 0; i < count && !archive.HasReadError(); ++i) {
        std::string name;
        archive.ReadString(name);
        if (!name.empty()) friendPacks_.push_back(name);
    }
}
