#include "engine/pack/PackManager.h"

#include "core/game/Game.h"
#include "core/settings/SettingsStore.h"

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
