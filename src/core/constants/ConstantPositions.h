#pragma once

#include "core/constants/Constant.h"
#include "core/constants/ConstantId.h"

#include <cstddef>
#include <string>

class ConstantsTable;

// A usable constants file holds every position the program reads.
constexpr size_t kRequiredConstantCount = sizeof(kReadConstantKinds) - 1;

// The kind the program reads at a position; None for a position only scripts read.
Constant::Type ExpectedConstantKind(size_t index);

// True when the table holds enough entries, each read position has its kind and the settings files
// have names; otherwise the first problem, in words, goes to `problem`.
bool CheckConstants(const ConstantsTable& table, std::string& problem);
