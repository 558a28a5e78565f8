/*
 * Checks how the growing buffer sizes itself: the granule is rounded up to a power of two of at
 * least 4, and the capacity rises to the next multiple of it while the contents are kept.
 */
#include "twwebtools/MutableData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MutableDataTest, GranulesArePowersOfTwoOfAtLeastFour) {
    const std::pair<size_t, size_t> cases[] = {{0, 4}, {3, 4}, {4, 4}, {5, 8}, {16, 16}, {17, 32}};
    for (const auto& c : cases)
        EXPECT_EQ(c.second, twwt::MutableData(c.first).GetGranule()) << c.first;
}

TEST(MutableDataTest, CapacityGrowsToTheNeededMultipleOfTheGranule) {
    twwt::MutableData data(16);
    const std::string bytes(40, 'b');
    // 17 bytes need two granules of 16, hence 32.
    ASSERT_TRUE(data.AppendData(bytes.data(), 17));
    EXPECT_EQ(32u, data.GetCapacity());
    ASSERT_TRUE(data.AppendData(bytes.data(), 16));
    EXPECT_EQ(48u, data.GetCapacity()) << "33 bytes: the next multiple, not a doubling";
    const void* stored = nullptr;
    size_t size = 0;
    ASSERT_TRUE(data.GetData(stored, size));
    EXPECT_EQ(std::string(33, 'b'), std::string(static_cast<const char*>(stored), size));

    EXPECT_FALSE(data.AppendData(nullptr, 3));
    EXPECT_FALSE(data.AppendData(bytes.data(), 0));
    ASSERT_TRUE(data.SetSize(5));
    EXPECT_EQ(48u, data.GetCapacity()) << "shrinking keeps the buffer";
    // 50 bytes need four granules, hence 64. Only the first five bytes are compared, as only those
    // were kept by the shrink to 5.
    ASSERT_TRUE(data.SetSize(50));
    EXPECT_EQ(64u, data.GetCapacity());
    ASSERT_TRUE(data.GetData(stored, size));
    EXPECT_EQ(50u, size);
    EXPECT_EQ(std::string(5, 'b'), std::string(static_cast<const char*>(stored), 5)) << "kept";
    // Rounding this size up to a granule would wrap around, so it has to be refused first.
    EXPECT_FALSE(data.SetSize(size_t(-1))) << "too large a size changes nothing";
    ASSERT_TRUE(data.GetData(stored, size));
    EXPECT_EQ(50u, size);
}

} // namespace
