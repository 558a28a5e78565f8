/*
 * Checks where a data file name leads: to a copy in a search directory if there is one, and
 * otherwise to the bundle, whether or not the file exists there. Both flag values must give the
 * same path.
 */
#include "twf/fs/DataFilePath.h"

#include "support/FsSandbox.h"
#include "twf/fs/Fs.h"
#include "twf/fs/Path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DataFilePathTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The search paths are static and would otherwise still be in force for later tests.
        twf::Fs::enableSearchPaths(false);
        twf::Fs::setSearchPath(0, "");
    }
    std::string PathOf(const char* name, int flag) {
        char buffer[twf::kMaxPath];
        // Returning a string copies the path out of the local buffer before that buffer goes.
        return GetDataFilePath(name, flag, buffer, sizeof buffer);
    }
    testsupport::FsSandbox sandbox_;
};

TEST_F(DataFilePathTest, ACopyInADataDirectoryComesBeforeTheBundle) {
    sandbox_.makeDirectory("bundle/data");
    sandbox_.write("bundle/data/snsConfig.xml", "<snsconfig/>");
    twf::Fs::setSearchPath(0, sandbox_.file("bundle/data/").c_str());
    twf::Fs::enableSearchPaths();
    for (int flag : {0, 1})
        EXPECT_EQ(PathOf("snsConfig.xml", flag), sandbox_.file("bundle/data/snsConfig.xml")) << flag;
    EXPECT_EQ(sandbox_.read("bundle/data/snsConfig.xml"), "<snsconfig/>"); // opening to write kept it
}

TEST_F(DataFilePathTest, AMissingFileStillGetsItsBundlePath) {
    EXPECT_EQ(PathOf("oconf.bar", 0), sandbox_.file("bundle/oconf.bar"));
    EXPECT_EQ(PathOf("oconf.bar", 1), sandbox_.file("bundle/oconf.bar"));
}

} // namespace
