// The game database's monster values, powerups, element table, player levels, level unlocks and data
// strings (types 1, 6, 10, 11, 20 and 22): written by the data tool, read into the objects that keep
// them, and damaged files answered with an error line, never a crash.
#include "game/DataBinFixture.h"

#include "engine/pack/DataBinLoader.h"
#include "game/data/DatabaseTables.h"
#include "game/data/ElementTable.h"
#include "game/data/LevelUnlockLists.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/data/PowerupManager.h"
#include "game/economy/PlayerProfile.h"
#include "game/monsters/MonsterTemplate.h"
#include "sampledata/DataBin.h"
#include "sampledata/DataFile.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace {

using game::player::PlayerProfile;

// Type numbers of the records that the tests below put together by hand instead of through a
// TableSource.
constexpr uint8_t kPlayerLevelsRecord = 11;
constexpr uint8_t kLevelUnlockRecord = 20;
constexpr uint8_t kDataStringRecord = 22;

// A table in which every multiplier is 1 except entry 0 against entry 2, so a single number tells
// two tables apart. The first name in the list is blank because entry 0 takes its name from the
// parameter.
ElementTableRecord Elements(float fireAgainstAir, const std::string& fireName = "fire") {
    ElementTableRecord table;
    const char* names[kElementEntries] = {"", "water", "air", "earth", "neutral"};
    for (size_t i = 0; i < kElementEntries; ++i) {
        table[i].id = int32_t(i);
        table[i].name = i == 0 ? fireName : names[i];
        table[i].multipliers = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    }
    table[0].multipliers[2] = fireAgainstAir;
    return table;
}

// Holds duplicates on purpose, because the tables settle them differently: a repeated powerup is
// ignored, while a repeated monster, element table or string takes the later values. Changing a
// value here changes what the two tests that load these tables expect.
sampledata::TableSource SampleTables() {
    sampledata::TableSource tables;
    MonsterValuesRecord drake;
    drake.id = "MONSTER_DRAKE";
    drake.element = 3;
    drake.trackingId = 7001;
    // Five intervals, the first read back for EGG and the last for ADULT_3. The experience list
    // has four values and begins one stage later, at BABY.
    drake.aiValues = {10, 20, 30, 40, 50};
    drake.evolutionXp = {100, 300, 600, 1000};
    // One group per adult stage, in the order attack rate, lowest damage, highest damage, hit
    // points. The values differ from stage to stage, so a mixed-up stage or field shows.
    drake.stages = {{{6, 8.0f, 12.0f, 120.0f}, {5, 16.0f, 24.0f, 240.0f}, {4, 32.0f, 48.0f, 480.0f}}};
    MonsterValuesRecord missing = drake;
    missing.id = "MONSTER_DLC";
    missing.element = 1;
    // Same id, other element: tells whether the second record reaches the placeholder.
    MonsterValuesRecord missingAgain = missing;
    missingAgain.element = 2;
    tables.monsters = {drake, missing, missingAgain};
    tables.powerups.push_back(
        {"POWERUP_HEAL", 3, 2, 1, "hp", 0.5f, "hp", 50.0f, "fx_heal", "EVT_HEAL", 60.0f, 9});
    tables.powerups.push_back({"POWERUP_HEAL", 99, 0, 0, "", 0.0f, "", 0.0f, "", "", 0.0f, 0});
    // The size argument keeps the zero byte inside the name. The second table has the plain name
    // and 1.5, so a leftover "fi" or 1.25 would mean that it did not replace the first.
    tables.elementTables = {Elements(1.25f, std::string("fi\0re", 5)), Elements(1.5f)};
    tables.levels = {{0, 7, 1, 2.5f, 0.0f, 0.0f}, {500, 100, 2, 1.5f, 2.0f, 3.0f}};
    tables.unlocks = {{1, "SMALL", "", 1}, {3, "NEVER", "PACK_X", 1}, {2, "LARGE", "PACK_Y", 5}};
    tables.strings = {{"KEY_A", "first"}, {"KEY_B", "other"}, {"KEY_A", "second"}};
    return tables;
}

class DataBinTablesTest : public DataBinFixture {
protected:
    void SetUp() override {
        // The one template present before loading. MONSTER_DLC is left out, so its records have to
        // create theirs.
        managers_.GetMonsterManager()->templates["MONSTER_DRAKE"] = MonsterTemplate::Create("drake");
    }

    // Connects the readers to the fixture's own managers, tables and profile, so after a load a
    // test can look straight into them. The damage tests go through the same path, with the same
    // readers in place.
    bool Load() {
        DataBinLoader loader(strings_);
        databasetables::SetReaders(loader, {managers_,
                                            [this](const auto& levels) { profile_.AddLevelRecords(levels); },
                                            elements_, unlocks_});
        return loader.Load("data.bin");
    }

    std::shared_ptr<MonsterTemplate> Monster(const std::string& id) {
        // The cast yields null if the stored template is not a monster's, so the tests assert on
        // the result before they read from it.
        return std::dynamic_pointer_cast<MonsterTemplate>(managers_.GetMonsterManager()->templates[id]);
    }

    // A bundle file of these bytes as they stand, not enciphered.
    void WritePlain(const std::string& bytes) {
        // The stream is a temporary: it is closed at the end of this statement, so the file is
        // complete before a load opens it.
        std::ofstream(environment_.bundlePath() + "/data.bin", std::ios::binary) << bytes;
    }

    // Loading fails with the error line and does not crash.
    void ExpectDamaged() {
        // The capture has to exist before the load, or the error line would be missed. One line of
        // severity Error is enough; other lines may come along with it.
        testsupport::LogCapture log;
        EXPECT_FALSE(Load());
        bool logged = false;
        for (const testsupport::LogCapture::Line& line : log.lines())
            logged = logged || line.severity == twf::LogSeverity::Error;
        EXPECT_TRUE(logged);
    }

    ManagerRegistry managers_;
    PlayerProfile profile_;
    ElementTable elements_;
    LevelUnlockLists unlocks_;
};

TEST_F(DataBinTablesTest, MonsterValuesReplaceTheTemplatesAndAMissingIdGetsADisabledPlaceholder) {
    Write(sampledata::FormatDataBin({{"PACK", 1, 0}}, {}, {}, {}, {}, SampleTables()));
    ASSERT_TRUE(Load());

    const auto drake = Monster("MONSTER_DRAKE");
    ASSERT_TRUE(drake);
    EXPECT_TRUE(drake->IsEnabled());
    EXPECT_EQ(3u, drake->GetElementType());
    EXPECT_EQ(7001u, drake->GetTrackingId());
    // 10 and 50 are the two ends of the interval list; a shift by one stage would show at either.
    EXPECT_EQ(10.0f, drake->GetNeedInterval(MonsterTemplate::EGG));
    EXPECT_EQ(50.0f, drake->GetNeedInterval(MonsterTemplate::ADULT_3));
    EXPECT_EQ(100, drake->GetStageExperience(MonsterTemplate::BABY));
    EXPECT_EQ(1000, drake->GetStageExperience(MonsterTemplate::ADULT_3));
    const MonsterStats first = drake->GetStats(MonsterTemplate::ADULT_1);
    EXPECT_EQ(6, first.attackRate);
    EXPECT_EQ(8.0f, first.damageMin);
    EXPECT_EQ(12.0f, first.damageMax);
    EXPECT_EQ(120.0f, first.hp);
    // Resistance is not among the four values of a stage in the record, yet it reads as 1.
    EXPECT_EQ(1.0f, first.resistance);
    EXPECT_EQ(240.0f, drake->GetStats(MonsterTemplate::ADULT_2).hp);
    EXPECT_EQ(4, drake->GetStats(MonsterTemplate::ADULT_3).attackRate);
    EXPECT_EQ(48.0f, drake->GetStats(MonsterTemplate::ADULT_3).damageMax);

    // The second record of the unloaded id updates the placeholder the first one made.
    const auto placeholder = Monster("MONSTER_DLC");
    ASSERT_TRUE(placeholder);
    EXPECT_FALSE(placeholder->IsEnabled());
    EXPECT_EQ("PLACE_HOLDER_DLC", placeholder->GetType());
    EXPECT_EQ("MONSTER_DLC", placeholder->GetName());
    // Element 2 comes from the second record; the first one said 1.
    EXPECT_EQ(2u, placeholder->GetElementType());
    // Three records but two ids: the template that was there and the one placeholder.
    EXPECT_EQ(2u, managers_.GetMonsterManager()->templates.size());
}

TEST_F(DataBinTablesTest, PowerupsElementsLevelsUnlocksAndStringsFillTheirTables) {
    Write(sampledata::FormatDataBin({}, {}, {}, {}, {}, SampleTables()));
    ASSERT_TRUE(Load());

    // The first powerup of an id stays.
    const auto& powerups = managers_.GetPowerupManager()->definitions;
    ASSERT_EQ(1u, powerups.size());
    const PowerupDefinition& heal = *powerups.at("POWERUP_HEAL");
    // The ignored second record would have made this 99.
    EXPECT_EQ(3, heal.HardCurrencyCost);
    EXPECT_EQ(2, heal.Type);
    EXPECT_EQ(1, heal.Counter);
    EXPECT_EQ("hp", heal.Stat);
    EXPECT_EQ(0.5f, heal.EffectMultiply);
    EXPECT_EQ(50.0f, heal.EffectAdd);
    EXPECT_EQ("fx_heal", heal.text);
    EXPECT_EQ("EVT_HEAL", heal.SoundEvent);
    EXPECT_EQ(60.0f, heal.Cooldown);
    // The record carries the cooldown, 60, but no remaining time, which starts at 0.
    EXPECT_EQ(0.0f, heal.CooldownRemaining);
    EXPECT_EQ(9, heal.dbValue);

    // The second element table overwrites the first entry by entry.
    EXPECT_EQ(5u, elements_.GetCount());
    EXPECT_EQ("fire", elements_[0].name);
    // Entry 0 against entry 2, the one multiplier that differs between the tables: 1.25 in the
    // first, 1.5 in the second.
    EXPECT_EQ(1.5f, elements_.GetMultiplier(0, 2));
    EXPECT_EQ("neutral", elements_[4].name);
    EXPECT_EQ(1.0f, elements_.GetMultiplier(4, 0));

    // A new player is at level 1, whose grants and pack multiplier are the first entry's.
    ASSERT_EQ(2u, profile_.GetLevelRecordCount());
    // The second entry would give 100 and 2, so level 1 reads index 0 of the records. The pack
    // multiplier below is asked for with 0 and gives that same entry's 2.5.
    EXPECT_EQ(7, profile_.GetLevelUpSoftCurrency(1));
    EXPECT_EQ(1, profile_.GetLevelUpHardCurrency(1));
    EXPECT_EQ(2.5f, profile_.GetCurrencyPackMultiplier(0));

    // List 3 adds nothing.
    EXPECT_EQ(1u, unlocks_.GetCount(1));
    EXPECT_EQ(1u, unlocks_.GetCount(2));
    // Accepts every pack, so LARGE is not held back by its PACK_Y.
    const auto anyPack = [](const std::string&) { return true; };
    EXPECT_EQ("SMALL", unlocks_.GetUnlocked(1, 1, anyPack));
    EXPECT_EQ("LARGE", unlocks_.GetUnlocked(2, 5, anyPack));

    // A later value of a key replaces the earlier one.
    EXPECT_EQ("second", strings_["KEY_A"]);
    EXPECT_EQ("other", strings_["KEY_B"]);
}

TEST_F(DataBinTablesTest, AZeroByteCutsAStringButNotThePosition) {
    sampledata::TableSource tables;
    tables.elementTables = {Elements(2.0f, std::string("fi\0re", 5))};
    tables.strings = {{"AFTER", "read"}};
    Write(sampledata::FormatDataBin({}, {}, {}, {}, {}, tables));
    ASSERT_TRUE(Load());
    // The name ends at the zero byte, but the reader moves on by the full stored length of 5. Had
    // it moved by the 2 characters kept, the multiplier, the next name and the string record below
    // would come out wrong.
    EXPECT_EQ("fi", elements_[0].name);
    EXPECT_EQ(2.0f, elements_.GetMultiplier(0, 2));
    EXPECT_EQ("water", elements_[1].name);
    EXPECT_EQ("read", strings_["AFTER"]);
}

TEST_F(DataBinTablesTest, ALevelsRecordOfCountZeroReadsOnlyItsCount) {
    std::string bytes = sampledata::FormatDataBin({});
    std::string count;
    // The record's content is the 4-byte count and nothing else: no level follows it. The string
    // record after it proves that reading resumes at the right place.
    sampledata::PutU32(count, 0);
    sampledata::PutDataBinRecord(bytes, kPlayerLevelsRecord, count);
    std::string text;
    sampledata::PutDataBinString(text, "KEY");
    sampledata::PutDataBinString(text, "VALUE");
    sampledata::PutDataBinRecord(bytes, kDataStringRecord, text);
    Write(bytes);
    ASSERT_TRUE(Load());
    EXPECT_EQ(0u, profile_.GetLevelRecordCount());
    EXPECT_EQ("VALUE", strings_["KEY"]);
}

// Each damaged file: the bytes after the 4-byte header.
struct DamagedCase {
    // Also becomes the last part of the test's name, so it must be unique among the cases and made
    // of letters, digits and underscores.
    const char* name;
    std::string records;
};

// Test names, not bytes, in the output.
void PrintTo(const DamagedCase& param, std::ostream* out) {
    *out << param.name;
}

// Builds a sound record: the fields go into one string first, and the record is then written
// around it. The cases damage one thing at a time from there.
std::string DataString(const std::string& key, const std::string& value) {
    std::string fields, record;
    sampledata::PutDataBinString(fields, key);
    sampledata::PutDataBinString(fields, value);
    sampledata::PutDataBinRecord(record, kDataStringRecord, fields);
    return record;
}

// Replaces the 4 length bytes behind the type byte and leaves the content as it was, so the length
// no longer agrees with it. The record comes by value; the caller's copy stays intact.
std::string WithLength(std::string record, uint32_t length) {
    std::string bytes;
    sampledata::PutU32(bytes, length);
    return record.replace(1, 4, bytes);
}

// The record's own length is right; it is the count inside that promises 2147483647 levels while 4
// bytes of the first one follow. The count must therefore be checked against the bytes present
// before anything is sized by it.
std::string HugeLevelCount() {
    std::string fields, record;
    sampledata::PutU32(fields, 0x7FFFFFFF);
    sampledata::PutU32(fields, 100); // one field of the first level
    sampledata::PutDataBinRecord(record, kPlayerLevelsRecord, fields);
    return record;
}

// Ends after the name, and the record's length agrees with that: the fields run out inside a
// well-formed record.
std::string CutUnlock() {
    std::string fields, record;
    sampledata::PutU32(fields, 1);
    sampledata::PutDataBinString(fields, "NAME");
    sampledata::PutDataBinRecord(record, kLevelUnlockRecord, fields); // pack and level missing
    return record;
}

class DataBinTablesDamageTest : public DataBinTablesTest,
                                public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DataBinTablesDamageTest, IsAnErrorNotACrash) {
    // A file with a header and no records, then the damaged bytes, so the damage is the first
    // thing the loader meets.
    Write(sampledata::FormatDataBin({}) + GetParam().records);
    ExpectDamaged();
}

// The three changed lengths fail in different ways: 400 runs past the file, 3 is less than the 5
// bytes of type and length, and 12 leaves 7 bytes for fields whose characters alone take 8.
INSTANTIATE_TEST_SUITE_P(
    Files, DataBinTablesDamageTest,
    ::testing::Values(DamagedCase{"StringOf300Bytes", DataString("KEY", std::string(300, 'x'))},
                      DamagedCase{"RecordPastTheEnd", WithLength(DataString("KEY", "VALUE"), 400)},
                      DamagedCase{"LengthThree", WithLength(DataString("KEY", "VALUE"), 3)},
                      DamagedCase{"LengthShorterThanItsFields", WithLength(DataString("KEY", "VALUE"), 12)},
                      DamagedCase{"HugeLevelCount", HugeLevelCount()},
                      DamagedCase{"CutUnlockRecord", CutUnlock()}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST_F(DataBinTablesTest, AFileThatCannotBeDecipheredOrIsMissingIsAnError) {
    WritePlain("DBIN\x16\x05"); // 6 bytes: not a whole number of cipher words
    ExpectDamaged();
    // Removes the file just written, so the second load finds nothing to open.
    std::remove((environment_.bundlePath() + "/data.bin").c_str());
    ExpectDamaged();
}

} // namespace
