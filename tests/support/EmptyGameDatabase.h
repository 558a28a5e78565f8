#pragma once

// For test programs that link the data tool's library (sampledata).
#include "sampledata/DataBin.h"

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// The game cannot load without its database: the bundle gets one without records, which fills no
// table.
inline void WriteEmptyGameDatabase(const std::string& bundlePath) {
    std::string error;
    ASSERT_TRUE(sampledata::WriteDataBinFile(bundlePath + "/data.bin", {}, error)) << error;
}

} // namespace testsupport
