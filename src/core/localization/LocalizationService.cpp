#include "core/localization/LocalizationService.h"

#include "core/game/Game.h"
#include "lumora/io/IFileSystem.h"

namespace {

constexpr int32_t kPortalNumbers[LocalizationService::kLanguageCount] = {0, 1, 2, 4, 3, 8, 5, 9, 6, 7};

} // namespace

LocalizationService::LocalizationService() = default;

LocalizationService::~LocalizationService() = default;

void LocalizationService::SetFileSystem(lumora::io::IFileSystem* fileSystem) {
    fileSystem_ = fileSystem;
}

void LocalizationService::LoadLanguage(int32_t language) {
    Game* game = Game::GetInstance();
    if (!game || !game->GetPackManager().IsLanguageAvailable(language)) return;
    game->GetOptions().languageIndex = language;
}

void LocalizationService::Unload() {
    fileSystem_.reset();
}

std::string LocalizationService::GetString(uint32_t) const {
    return std::string();
}

std::string LocalizationService::GetStringByTableName(const std::string&, const std::string&) const {
    return std::string();
}

int32_t LocalizationService::GetCurrentLanguage() const {
    Game* game = Game::GetInstance();
    return game ? game->GetOptions().languageIndex : GameOptions::kNoLanguage;
}

int32_t LocalizationService::GetCrossPromotionCode(int32_t language) const {
    return language >= 1 && language < kLanguageCount ? kPortalNumbers[language] : 0;
}
