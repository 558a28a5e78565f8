#pragma once

#include <cstdint>

// Kinds of requirement event that more than one sender or receiver names.
constexpr int32_t kLevelUpDialogClosed = 84;
