/*
 * Adds conflict versions under two paths in one temporary directory, then counts and removes them
 * per path to show that neither file's versions reach the other.
 */
#include "platform/cloud/CloudContainer.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// "save.dat.bak" starts with "save.dat.": its versions are still not those of "save.dat".
TEST(CloudContainerTest, VersionsBelongToTheirOwnFileOnly) {
    testsupport::TempDir dir;
    const std::string save = dir.file("save.dat");
    const std::string backup = dir.file("save.dat.bak");
    platform::addConflictVersion(save, "this device's island");
    platform::addConflictVersion(backup, "an older island");
    platform::addConflictVersion(backup, "an even older island");
    EXPECT_EQ(platform::otherVersions(save).size(), 1u);
    EXPECT_EQ(platform::otherVersions(backup).size(), 2u);
    EXPECT_TRUE(platform::removeOtherVersions(save));
    // The backup is counted again after the removal: matching by name prefix would have taken its
    // two versions along with the save's one.
    EXPECT_TRUE(platform::otherVersions(save).empty());
    EXPECT_EQ(platform::otherVersions(backup).size(), 2u);
}

} // namespace
