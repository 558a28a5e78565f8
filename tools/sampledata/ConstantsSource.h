#pragma once

#include "sampledata/ConstantRows.h"

#include <string>
#include <vector>

namespace sampledata {

// The rows must number the positions from 0 in order, hold every position the game reads, with
// its kind, and carry values of their kind.
bool CheckConstantRows(const std::vector<ConstantRow>& rows, std::string& error);

} // namespace sampledata
