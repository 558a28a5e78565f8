/*
 * Checks when a channel hook turns an added entry into a value record. The first prepare after
 * addEntry reads the source and makes the record, further calls leave it alone, and reset clears
 * the entry so that the next prepare makes a new one.
 */
#include "lumora/animation/AnimationSetChannelHook.h"

#include <gtest/gtest.h>

namespace {

using namespace lumora::collada;
using Hook = IAnimationSetChannelHook;

class CountingSource : public Hook::IValueSource {
public:
    explicit CountingSource(uint32_t value) : value_(value) {}
    uint32_t getValue() const override {
        ++calls;
        return value_;
    }
    // Counts reads of the source, which shows whether a record was built again; mutable because
    // getValue is const.
    mutable int calls = 0;

private:
    uint32_t value_;
};

class TestHook : public Hook {
public:
    bool acceptChannel(const SChannel*) override { return true; }
    bool resolveChannel(const SChannel*, const void*&) override { return false; }
};

TEST(AnimationSetChannelHook, PrepareMakesOneRecordPerBuild) {
    TestHook hook;
    const std::vector<const SChannel*> channels;
    const std::vector<const CAnimationTrackEx*> tracks;
    // Both calls must also work while the hook has no entries.
    hook.reset();
    hook.prepare(channels, tracks);

    CountingSource source(42);
    Hook::SEntry entry;
    entry.Value = 7;
    entry.Source = &source;
    hook.addEntry(&entry);
    hook.prepare(channels, tracks);
    ASSERT_TRUE(entry.Prepared);
    ASSERT_NE(entry.Record, nullptr);
    // The first word comes from the source, the second from the entry's own Value.
    EXPECT_EQ(entry.Record->Words[0], 42u);
    EXPECT_EQ(entry.Record->Words[1], 7u);
    const Hook::SValueRecord* first = entry.Record;

    hook.prepare(channels, tracks);
    EXPECT_EQ(entry.Record, first);
    EXPECT_EQ(source.calls, 1);

    hook.reset();
    EXPECT_FALSE(entry.Prepared);
    EXPECT_EQ(entry.Record, nullptr);
    // The old record stays readable: bindings made from it may still point at it.
    EXPECT_EQ(first->Words[0], 42u);
    hook.prepare(channels, tracks);
    EXPECT_NE(entry.Record, nullptr);
    EXPECT_NE(entry.Record, first);
    EXPECT_EQ(source.calls, 2);
}

} // namespace
