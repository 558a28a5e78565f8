/*
 * Checks interned strings: handles to one text share a reference-counted block, which a table
 * finds by its text for as long as some handle holds it. The second argument of intern chooses
 * between creating a missing text (true) and just looking it up (false). The tests watch the
 * reference counts and the table size through copies, last releases, racing threads and the
 * engine's start and stop.
 */
#include "lumora/core/SSharedString.h"

#include "EngineEnvironment.h"

#include "lumora/core/EngineModules.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using lumora::core::SSharedString;

// Tests on this fixture need a running engine, because intern gives a null handle while there is
// no table. They also compare exact table sizes, so no other text may be left in the table when
// they begin.
class SharedStringTest : public lumoratest::EngineTest {};

// From hash 0, "a" gives 0x61 + 0x9e3779b9 = 0x9e377a1a. The byte 0x80 must count as -128, giving
// 0x9e377939; read as unsigned it would give 0x9e377a39. The cast to signed matters because plain
// char is unsigned on some platforms.
TEST(SharedStringHashTest, CombinesTheCharactersAsSignedBytes) {
    // Worked out independently from the hash-combine rule.
    EXPECT_EQ(SSharedString::hashText(""), 0u);
    EXPECT_EQ(SSharedString::hashText("a"), 0x9e377a1au);
    EXPECT_EQ(SSharedString::hashText("ab"), 0xcd94a53bu);
    EXPECT_EQ(SSharedString::hashText("\x80"), 0x9e377939u);
    EXPECT_EQ(SSharedString::hashText("Stone.pvr"), 0x13dee6f0u);
}

TEST_F(SharedStringTest, InterningATextTwiceSharesOneBlock) {
    SSharedString first = SSharedString::intern("diffuseMap", true);
    SSharedString second = SSharedString::intern("diffuseMap", true);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.c_str(), second.c_str());
    EXPECT_STREQ(first.c_str(), "diffuseMap");
    EXPECT_EQ(first.getReferenceCount(), 2);
    EXPECT_EQ(SSharedString::getTableSize(), 1u);
}

TEST_F(SharedStringTest, CopiesAndAssignmentsCountTheirReferences) {
    SSharedString name = SSharedString::intern("specular", true);
    {
        SSharedString copy = name;
        std::vector<SSharedString> list(3, name);
        // Five holders: name, copy and the three list elements.
        EXPECT_EQ(name.getReferenceCount(), 5);
        copy = SSharedString();
        EXPECT_EQ(name.getReferenceCount(), 4);
    }
    EXPECT_EQ(name.getReferenceCount(), 1);
    // The assignment drops the last reference to "specular", so the look-up that follows must not
    // find it.
    name = SSharedString::intern("other", true);
    EXPECT_TRUE(SSharedString::intern("specular", false).isNull());
}

TEST_F(SharedStringTest, TheEmptyTextIsOneStaticBlockNeverFreed) {
    SSharedString created = SSharedString::intern("", true);
    SSharedString looked = SSharedString::intern("", false);
    ASSERT_FALSE(created.isNull());
    EXPECT_EQ(created, looked);
    EXPECT_STREQ(created.c_str(), "");
    // The count is compared with itself, not with a fixed number: two handles go and one comes
    // back, hence count - 1. The table size stays 0 because the empty text is never entered there.
    const int32_t count = created.getReferenceCount();
    looked = SSharedString();
    created = SSharedString();
    SSharedString again = SSharedString::intern("", false);
    EXPECT_EQ(again.getReferenceCount(), count - 1);
    EXPECT_EQ(SSharedString::getTableSize(), 0u);
}

TEST_F(SharedStringTest, NullTextsAndUnknownLookUpsGiveTheNullHandle) {
    EXPECT_TRUE(SSharedString::intern(nullptr, true).isNull());
    EXPECT_TRUE(SSharedString::intern("unknown", false).isNull());
    EXPECT_EQ(SSharedString::getTableSize(), 0u);
}

TEST_F(SharedStringTest, ALookUpAfterTheLastReleaseFindsNothing) {
    {
        SSharedString name = SSharedString::intern("texture.pvr", true);
        EXPECT_EQ(SSharedString::intern("texture.pvr", false), name);
    }
    EXPECT_TRUE(SSharedString::intern("texture.pvr", false).isNull());
    EXPECT_EQ(SSharedString::getTableSize(), 0u);
}

TEST_F(SharedStringTest, InterningRacingLastReleasesNeverHandsOutAFreedBlock) {
    // Threads intern and drop a few names over and over, so last releases meet look-ups; the address
    // sanitizer catches a block used after it was freed.
    const char* names[] = {"alpha", "beta", "gamma"};
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value, as the loop changes t while threads run. It also
        // shifts the starting name, so the threads tend to work on different names at a given
        // step.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20000; ++i) {
                const char* text = names[(i + t) % 3];
                SSharedString name = SSharedString::intern(text, true);
                SSharedString found = SSharedString::intern(text, false);
                // While name holds a reference, the look-up must return the same block. Failures
                // go into an atomic counter and are checked once, after the join.
                if (name != found || std::string(name.c_str()) != text) ++mismatches;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(SSharedString::getTableSize(), 0u);
}

// A plain TEST without the engine fixture, since it has to see the state before initEngine and
// after shutdownEngine.
TEST(SharedStringLifetimeTest, StringsExistOnlyBetweenEngineStartAndStopAndOutliveIt) {
    lumoratest::FrameworkThreadScope framework;
    EXPECT_FALSE(SSharedString::hasTable());
    EXPECT_TRUE(SSharedString::intern("before", true).isNull());
    ASSERT_TRUE(lumora::initEngine());
    EXPECT_TRUE(SSharedString::hasTable());
    SSharedString survivor = SSharedString::intern("survivor", true);
    ASSERT_TRUE(lumora::shutdownEngine());
    EXPECT_FALSE(SSharedString::hasTable());
    // The block belongs to its handle: still readable, freed by the last release without the table.
    EXPECT_STREQ(survivor.c_str(), "survivor");
    survivor = SSharedString();
}

} // namespace
