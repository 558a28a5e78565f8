#pragma once

#include <cstdint>

// The tables of the language files, by their place in the file.
enum TextTableIndex : uint32_t { kMenusTexts = 1, kAlertsTexts = 5, kStoreTexts = 19 };

// A text's string id: its table above its entry.
constexpr uint32_t TextId(TextTableIndex table, uint32_t entry) {
    return uint32_t(table) << 16 | entry;
}

// Texts that more than one screen shows.
constexpr uint32_t kConfirmText = TextId(kMenusTexts, 156);
constexpr uint32_t kOkButtonText = TextId(kMenusTexts, 158);
// An item's level requirement, with a field that the item's level replaces.
constexpr uint32_t kLevelRequirementText = TextId(kMenusTexts, 96);
// The unit after an amount of experience.
constexpr uint32_t kXpUnitText = TextId(kMenusTexts, 148);
// The title of the platform's alerts.
constexpr uint32_t kAlertTitleText = TextId(kAlertsTexts, 7);
// The amount of soft or hard currency the player lacks for a price.
constexpr uint32_t kShortOfSoftCurrencyText = TextId(kStoreTexts, 6);
constexpr uint32_t kShortOfHardCurrencyText = TextId(kStoreTexts, 7);
