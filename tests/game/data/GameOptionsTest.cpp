/*
 * Checks the options record: its defaults, which switch stops which notification type, and its
 * exact form in stream 4 of a save archive. The storage tests write through SaveArchive, call
 * Reset, and only then read the same stream back. One archive is put together by hand as version
 * 16, whose record ends before the promotion end time.
 */
#include "core/options/GameOptions.h"
#include "game/data/save/CoreRecords.h"

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pt = boost::posix_time;

namespace {

// Copies the stream's bytes out of the archive so that they can be compared by value with an
// expected list.
std::vector<uint8_t> stream4(const SaveArchive& archive) {
    const uint8_t* data = archive.GetStreamData(4);
    return std::vector<uint8_t>(data, data + archive.GetStreamSize(4));
}

TEST(GameOptionsTest, DefaultsOfANewRecord) {
    const GameOptions options;
    EXPECT_EQ(0, options.optionFlagA);
    EXPECT_EQ(1, options.optionFlagB);
    EXPECT_EQ(5u, options.optionCount);
    for (uint8_t value : options.switches)
        EXPECT_EQ(1, value);
    EXPECT_EQ(10, options.languageIndex);
    EXPECT_TRUE(options.promotionEndTime.is_not_a_date_time());
}

// Each switch at 0 stops its own type and no other; types 3 and 6 have no switch.
TEST(GameOptionsTest, EachNotificationSwitchAllowsOnlyItsOwnType) {
    struct Case {
        int entry; // numbered from 1
        int32_t stoppedType;
    };
    // The pairing follows neither order nor number: entry 5 stops type 2, entry 7 type 5 and entry
    // 8 type 4. Switches must therefore not be renumbered to match the types.
    const Case cases[] = {{1, 1}, {5, 2}, {7, 5}, {8, 4}};
    for (const Case& c : cases) {
        GameOptions options;
        options.switches[c.entry - 1] = 0;
        for (int32_t type = 1; type <= 6; ++type)
            EXPECT_EQ(options.AllowsNotification(type), type != c.stoppedType)
                << "entry " << c.entry << ", type " << type;
    }
    // The five remaining entries are switched off together, and all six types must still pass.
    GameOptions others;
    for (int entry : {2, 3, 4, 6, 9})
        others.switches[entry - 1] = 0;
    for (int32_t type = 1; type <= 6; ++type)
        EXPECT_TRUE(others.AllowsNotification(type)) << "type " << type;
}

TEST(GameOptionsTest, GoldenBytes) {
    GameOptions options;
    options.version = {1, 4, 0, "b"};
    options.optionFlagA = 1;
    options.switches[4] = 0;
    options.languageIndex = 2;
    SaveArchive archive(true);
    archive.Apply(SaveArchive::Stream4) << options;
    const std::string time = "not-a-date-time";
    // Integers take four bytes, lowest first, and flags and switches one byte each. Strings are a
    // four-byte length and then their characters: 1 and 'b' for the version, 15 and
    // "not-a-date-time" for the unset end time. The 0 among the switches is switches[4], the
    // fifth.
    std::vector<uint8_t> expected = {1,  0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 'b', // version
                                     1,  1, 5, 0, 0, 0,                                    // flags, count
                                     1,  1, 1, 1, 0, 1, 1, 1, 1,                           // switches
                                     2,  0, 0, 0,                                          // language
                                     15, 0, 0, 0};
    expected.insert(expected.end(), time.begin(), time.end());
    EXPECT_EQ(expected, stream4(archive));
}

TEST(GameOptionsTest, RoundTripsWithThePromotionEndTime) {
    const pt::ptime endTimes[] = {pt::ptime(boost::gregorian::date(2012, 5, 3), pt::hours(10)),
                                  pt::ptime(pt::not_a_date_time)};
    for (const pt::ptime& endTime : endTimes) {
        GameOptions written;
        written.version = {2, 0, 1, ""};
        written.optionCount = 9;
        written.switches[8] = 0;
        written.languageIndex = 7;
        written.promotionEndTime = endTime;
        SaveArchive archive(true);
        archive.Apply(SaveArchive::Stream4) << written;
        archive.Reset();
        GameOptions read;
        // Starts at a value that neither case writes, so a read that left the field untouched
        // would fail, even for the unset time.
        read.promotionEndTime = pt::ptime(pt::pos_infin);
        archive.Apply(SaveArchive::Stream4) >> read;
        EXPECT_EQ(2, read.version.major);
        EXPECT_EQ(1, read.version.patch);
        EXPECT_EQ(9u, read.optionCount);
        EXPECT_EQ(0, read.switches[8]);
        EXPECT_EQ(1, read.switches[0]);
        EXPECT_EQ(7, read.languageIndex);
        EXPECT_EQ(endTime, read.promotionEndTime);
        EXPECT_FALSE(archive.HasReadError());
    }
}

TEST(GameOptionsTest, VersionSixteenArchiveHasNoEndTime) {
    SaveArchive archive(true);
    // The archive version sits in stream 0 as four bytes, lowest first. It decides whether the
    // reader expects an end time after the language.
    const uint8_t version16[4] = {16, 0, 0, 0};
    archive.SetStreamData(0, version16, 4);
    archive.Apply(SaveArchive::Stream4) << GameVersionRecord{1, 0, 0, ""};
    archive.WriteBool(0).WriteBool(1).WriteUInt(5);
    for (int i = 0; i < GameOptions::kSwitchCount; ++i)
        archive.WriteBool(1);
    archive.WriteInt(3).WriteInt(77); // the language, then what follows the record
    archive.Reset();
    GameOptions read;
    archive.Apply(SaveArchive::Stream4) >> read;
    EXPECT_EQ(3, read.languageIndex);
    EXPECT_TRUE(read.promotionEndTime.is_not_a_date_time());
    // The 77 stands where a newer record would have its end time. Getting it back intact shows
    // that the reader stopped right after the language.
    int32_t next = 0;
    archive.ReadInt(next);
    EXPECT_EQ(77, next);
}

} // namespace
