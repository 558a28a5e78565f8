/*
 * Turns numbers into display text through the localization service, with plain digits when the
 * service is missing, and packs a reward into a movie record whose quantity is already text, so
 * the movie formats nothing itself.
 */
#include "game/ui/common/NativeTexts.h"

#include "core/localization/LocalizationService.h"
#include "core/services/GameServices.h"
#include "engine/ui/MovieRecord.h"

namespace {

const LocalizationService* nativeTexts() {
    GameServices* game = GameServices::Get();
    return game ? game->GetLocalizationService() : nullptr;
}

} // namespace

std::string GroupedNumber(int64_t value) {
    const LocalizationService* localization = nativeTexts();
    return localization ? localization->FormatNumber(value, true) : std::to_string(value);
}

MovieRecord RewardRecord(int32_t icon, int64_t quantity) {
    MovieRecord record;
    record.Set("icon", icon).Set("quantity", GroupedNumber(quantity));
    return record;
}
