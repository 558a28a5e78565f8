#pragma once

#include "core/constants/Constant.h"

#include <cstddef>
#include <string>

class ConstantsTable;

// The program reads positions 0 to 563, so a usable constants file holds at least this many.
constexpr size_t kRequiredConstantCount = 564;

// The kind the program reads at a position; None for a position only scripts read.
Constant::Type ExpectedConstantKind(size_t index);

// True when the table holds enough entries, each read position has its kind and the settings files
// have names; otherwise the first problem, in words, goes to `problem`.
bool CheckConstants(const ConstantsTable& table, std::string& problem);
