#pragma once

// The same text id as ScatteredId.h's, in a second file.
constexpr uint32_t kSameText = TextId(kMenusTexts,65);
