#pragma once

#include "sampledata/ConstantsSource.h"

#include <string>
#include <vector>

namespace sampledata {

// The plain constants file: the rows in order, one "constant" element per line, in "namespace"
// elements that follow the rows' namespaces. The value is the last attribute of each line, so the
// "GameVersion" line ends with the version.
std::string FormatConstantsXml(const std::vector<ConstantRow>& rows);

} // namespace sampledata
