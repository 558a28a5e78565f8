/*
 * Runs the key search over small sets of key times and checks the key index, the fraction towards
 * the next key and the returned flag that says whether the time lies inside an interval. The
 * helpers gather these three results, one helper starting without a hint and one with it, and both
 * must reach the same key. Tests on regular keys come first. Tests on input that must not
 * interpolate, on the cached last answer and on accessors that cannot be searched follow.
 */
#include "AnimationFixture.h"
#include "lumora/animation/KeySearch.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace lumora::collada;
using animtest::AnimationFixture;

struct SearchResult {
    int32_t key;
    float fraction;
    bool between;
};

SearchResult searchUnhinted(AnimationFixture& fixture, float time) {
    // The seeds -7 and -1 are values no successful search gives here, so a test can tell an output
    // left alone from one that was written.
    SearchResult result{-7, -1.0f, false};
    result.between =
        findKeyInterval(fixture.accessor(), 0, fixture.timeBuffer(), time, result.key, result.fraction);
    return result;
}

SearchResult searchHinted(AnimationFixture& fixture, float time, int32_t hint) {
    SearchResult result{-7, -1.0f, false};
    result.between =
        findKeyInterval(fixture.accessor(), 0, fixture.timeBuffer(), time, result.key, result.fraction, hint);
    return result;
}

TEST(AnimationKeySearch, MillisecondKeysGiveKeyAndFraction) {
    AnimationFixture fixture;
    fixture.times<int32_t>(EATT_S32_MS, {0, 100, 200});
    struct Case {
        float time;
        int32_t key;
        bool between;
        float fraction;
    };
    // The fraction is the way from the found key to the next: 199.5 gives (199.5 - 100) / (200 -
    // 100) = 0.995. At 100.7 there is no interval, because the time counts as 100 whole
    // milliseconds and so sits on key 1. Times outside the keys take the nearest end: -1 gives key
    // 0 and 250 gives key 2.
    const Case cases[] = {
        {50.0f, 0, true, 0.5f},    {100.0f, 1, false, 0.0f}, {99.5f, 0, true, 0.995f},
        {199.5f, 1, true, 0.995f}, {250.0f, 2, false, 0.0f}, {-1.0f, 0, false, 0.0f},
        {0.0f, 0, false, 0.0f},    {100.7f, 1, false, 0.0f}, {150.0f, 1, true, 0.5f},
    };
    for (const Case& c : cases) {
        // A hint is just a starting point, so starting at any of the three keys must not change
        // the answer.
        for (int32_t hint : {0, 1, 2}) {
            const SearchResult found = searchHinted(fixture, c.time, hint);
            EXPECT_EQ(found.key, c.key) << "time " << c.time << " hint " << hint;
            EXPECT_EQ(found.between, c.between) << "time " << c.time << " hint " << hint;
            // Rows without an interval hold 0 as a filler; the fraction is not compared for them.
            if (c.between) {
                EXPECT_NEAR(found.fraction, c.fraction, 1e-5f) << "time " << c.time;
            }
        }
        const SearchResult unhinted = searchUnhinted(fixture, c.time);
        EXPECT_EQ(unhinted.key, c.key) << "time " << c.time;
        EXPECT_EQ(unhinted.between, c.between) << "time " << c.time;
    }
}

TEST(AnimationKeySearch, FrameKeysAreTruncatedToWholeMilliseconds) {
    AnimationFixture fixture;
    fixture.times<uint8_t>(EATT_U8_FRAMES, {0, 3});
    // Dividing by 99 gives about 0.505, where an interval of 100 ms would give 0.5.
    const SearchResult found = searchUnhinted(fixture, 50.0f);
    EXPECT_EQ(found.key, 0);
    EXPECT_TRUE(found.between);
    // Frame 3 is 99.999996 ms, 99 whole milliseconds.
    EXPECT_FLOAT_EQ(found.fraction, 50.0f / 99.0f);

    AnimationFixture wide;
    // Frame 300 does not fit in a byte, hence the wider type. It also keeps key 1 from being the
    // last key, so the missing interval below cannot come from reaching the end of the list.
    wide.times<uint16_t>(EATT_U16_FRAMES, {0, 3, 300});
    // 99.5 ms is past 99 whole milliseconds but still before frame 3 in frames: the fraction clamps to 1
    // and the next key is taken.
    const SearchResult past = searchUnhinted(wide, 99.5f);
    EXPECT_EQ(past.key, 1);
    EXPECT_FALSE(past.between);
}

TEST(AnimationKeySearch, FarHintFindsWhatTheUnhintedSearchFinds) {
    AnimationFixture fixture;
    std::vector<int32_t> keys;
    // The keys start 0, 47, 94, 120, 167: gaps of 47, 47 and 26, so a search that assumes even
    // spacing would miss.
    for (int32_t i = 0; i < 64; ++i)
        keys.push_back(i * 40 + (i % 3) * 7);
    fixture.times<int32_t>(EATT_S32_MS, keys);
    // The times start before the first key and run past the last one at 2520. The quarter steps
    // give times with fractions as well as whole ones.
    for (float time = -20.0f; time < 2700.0f; time += 13.25f) {
        const SearchResult expected = searchUnhinted(fixture, time);
        // Independent answer: the last key at or before the time.
        const auto upper =
            std::upper_bound(keys.begin(), keys.end(), static_cast<int32_t>(std::max(time, 0.0f)));
        // For time 99.25, cut to 99, the first later key is 120 at index 3, so the answer is 2.
        const int32_t atOrBefore = std::max<int32_t>(0, static_cast<int32_t>(upper - keys.begin()) - 1);
        EXPECT_EQ(expected.key, atOrBefore) << "time " << time;
        // 500 and -3 lie outside the 64 keys and must still lead to the right key; 63 is the last
        // key, which has no next one.
        for (int32_t hint : {0, 5, 31, 62, 63, 500, -3}) {
            const SearchResult found = searchHinted(fixture, time, hint);
            EXPECT_EQ(found.key, expected.key) << "time " << time << " hint " << hint;
            EXPECT_EQ(found.between, expected.between) << "time " << time << " hint " << hint;
        }
    }
}

TEST(AnimationKeySearch, FindKeyStepsFromTheHint) {
    // findKey takes the raw key array, its length and a hint, with no accessor around them.
    const uint16_t frames[] = {0, 10, 20, 30, 40};
    int32_t key = -1;
    // 15 frames = 500 ms: between keys 1 and 2.
    EXPECT_TRUE(findKey(frames, 5, 500.0f, key, 0));
    EXPECT_EQ(key, 1);
    // From the last key the search has to go backwards, and it must stop at the same key as the
    // forward search.
    EXPECT_TRUE(findKey(frames, 5, 500.0f, key, 4));
    EXPECT_EQ(key, 1);
    // 1333.33 ms = frame 40: the last key, no interval.
    EXPECT_FALSE(findKey(frames, 5, 1400.0f, key, 3));
    EXPECT_EQ(key, 4);
    // A single key cannot form an interval, even for a time after it.
    const int32_t ms[] = {5};
    EXPECT_FALSE(findKey(ms, 1, 100.0f, key, 0));
    EXPECT_EQ(key, 0);
    // With a count of zero the result is key 0, not the hint of 3.
    EXPECT_FALSE(findKey(ms, 0, 100.0f, key, 3));
    EXPECT_EQ(key, 0);
}

TEST(AnimationKeySearch, StepKeysSameTimesAndUnknownEncodingsNeverInterpolate) {
    AnimationFixture step;
    // Time 50 is halfway between the keys, but with interpolation off the search reports just the
    // key before it.
    step.times<int32_t>(EATT_S32_MS, {0, 100}).interpolation(0);
    const SearchResult stepped = searchUnhinted(step, 50.0f);
    EXPECT_EQ(stepped.key, 0);
    EXPECT_FALSE(stepped.between);

    AnimationFixture same;
    same.times<int32_t>(EATT_S32_MS, {0, 100, 100, 200});
    // 100.5 truncates to 100, equal to key 2's time: no interval there.
    EXPECT_FALSE(searchUnhinted(same, 100.5f).between);
    AnimationFixture frames;
    // Frames 3 and 3: the same whole millisecond.
    frames.times<uint8_t>(EATT_U8_FRAMES, {3, 3, 9});
    EXPECT_FALSE(searchHinted(frames, 50.0f, 0).between);

    AnimationFixture unknown;
    // With this encoding the search fails before writing, so both outputs keep their seeds. A
    // caller cannot count on a valid key after a false result.
    unknown.times<int32_t>(2, {0, 100});
    const SearchResult untouched = searchHinted(unknown, 50.0f, 1);
    EXPECT_EQ(untouched.key, -7);
    EXPECT_EQ(untouched.fraction, -1.0f);
    EXPECT_FALSE(untouched.between);
}

TEST(AnimationKeySearch, CookieCacheAnswersARepeatedTime) {
    AnimationFixture fixture;
    fixture.times<int32_t>(EATT_S32_MS, {0, 100, 200}).cache(true);
    const SearchResult first = searchUnhinted(fixture, 150.0f);
    EXPECT_EQ(first.key, 1);
    EXPECT_EQ(fixture.cookie().LastTime, 150.0f);
    EXPECT_EQ(fixture.cookie().Key, 1);
    // The cache is keyed by time alone: a changed cookie is what a repeated time answers.
    fixture.cookie().Key = 0;
    // Key 0 and 0.25 differ from the true answer for 150, which is key 1 and 0.5, so the next
    // search shows whether it read the cookie or searched again.
    fixture.cookie().Fraction = 0.25f;
    const SearchResult cached = searchUnhinted(fixture, 150.0f);
    EXPECT_EQ(cached.key, 0);
    EXPECT_EQ(cached.fraction, 0.25f);
    // A different time must search again and replace the cookie: 50 / 100 = 0.5 takes the place of
    // the planted 0.25.
    const SearchResult moved = searchUnhinted(fixture, 50.0f);
    EXPECT_EQ(moved.key, 0);
    EXPECT_FLOAT_EQ(moved.fraction, 0.5f);
    EXPECT_TRUE(fixture.cookie().BetweenKeys);
}

TEST(AnimationKeySearch, DamagedAccessorsFindNothing) {
    AnimationFixture fixture;
    fixture.times<int32_t>(EATT_S32_MS, {0, 100});
    SAnimationAccessor accessor = fixture.accessor();
    int32_t key = 9;
    float fraction = 0.0f;
    // An index the accessor cannot serve is refused before the output is touched, so key stays 9.
    EXPECT_FALSE(findKeyInterval(accessor, 1, fixture.timeBuffer(), 50.0f, key, fraction));
    EXPECT_EQ(key, 9);
    accessor.Animation = nullptr;
    EXPECT_FALSE(findKeyInterval(accessor, 0, fixture.timeBuffer(), 50.0f, key, fraction));
    EXPECT_EQ(getTimeBuffer(accessor, 0), nullptr);
    // A time buffer without data holds no key.
    EXPECT_FALSE(findKeyInterval(fixture.accessor(), 0, SAnimationBuffer{}, 50.0f, key, fraction));
    // Unlike the refused accessors above, an empty time buffer does set the key, to 0.
    EXPECT_EQ(key, 0);
}

} // namespace
