#pragma once

#include "support/TempDir.h"

#include "twf/fs/Fs.h"

#include <gtest/gtest.h>

#include <string>

// A documents folder of the test's own as the framework's, and constants that name the settings
// files "settings.dat" (25) and "timestamps.dat" (27).
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string CachesFile(const std::string& name) const { return dir_.path() + "/Library/Caches/" + name; }

    testsupport::TempDir dir_;
    twf::Fs fs_;
    twf::Fs* savedFs_ = nullptr;
};
