#pragma once

// Ids declared outside their headers: the ids check must refuse each.
constexpr int32_t kScatteredRequirement = 12;
enum ScatteredMode : int32_t { kScatteredMode = 9 };
constexpr int32_t kScatteredHomeIsland = 0;
constexpr uint32_t kScatteredText = 0x10041;
constexpr uint32_t kSharedText = TextId(kMenusTexts, 65);
