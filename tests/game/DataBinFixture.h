#pragma once

#include "core/cipher/CipherKeys.h"
#include "sampledata/DataFile.h"
#include "support/AppFixture.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

// A bundle whose "data.bin" a test writes from plain bytes, and the tables a loader needs.
class DataBinFixture : public ::testing::Test {
protected:
    void Write(const std::string& bytes) {
        std::string error;
        ASSERT_TRUE(sampledata::WriteEncipheredFile(environment_.bundlePath() + "/data.bin", bytes,
                                                    DataBinKey(), error))
            << error;
    }

    testsupport::AppEnvironment environment_;
    testsupport::TestApp app_; // the bundle's file system
    std::map<std::string, std::string> strings_;
};
