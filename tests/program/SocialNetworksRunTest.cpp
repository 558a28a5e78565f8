// The shipped game's social facade reads the bundle's "snsConfig.xml": on this machine every network
// the sample lists for the device can be offered. The names players give are checked against the
// bundle's offensive words of the language.
#include "GameRunFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace programtest;

TEST_F(GameRunTest, TheFacadeOffersTheNetworksOfTheBundlesConfiguration) {
    const GameRun run = RunGame();
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_NE(run.log.find("Social networks offered: 3 4 5 6 7 8\n"), std::string::npos) << run.log;
}

TEST_F(GameRunTest, WithoutTheConfigurationNoNetworkIsOffered) {
    fs::remove(home_.file("bundle/data/snsConfig.xml"));
    const GameRun run = RunGame();
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_NE(run.log.find("Social networks offered:\n"), std::string::npos) << run.log;
}

TEST_F(GameRunTest, TheLanguagesOffensiveWordsAreReadFromTheBundle) {
    const GameRun run = RunGame();
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_NE(run.log.find("Offensive words: 3\n"), std::string::npos) << run.log;
}

} // namespace
