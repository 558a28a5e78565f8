// The monster figures as the combat panels and the win/lose list receive them.
#include "support/game/ConstantsScope.h"

#include "engine/ui/MonsterStatRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gametest::ConstantsScope;

constexpr int32_t kDamageScale = 50;
constexpr int32_t kHealthScale = 1000;

// A monster with every figure set, whose numbers work out evenly with the scales above: a health
// of 250 is a quarter of 1000, and damages of 12 and 20 lie 8 apart. Tests copy it and change just
// the figures they are about.
MonsterFigures fireAdult() {
    MonsterFigures monster;
    monster.evolutionLevel = 3;
    monster.xpPercent = 40;
    monster.speciesName = "Blazewing";
    monster.element = 0;
    monster.health = 250;
    monster.minimumDamage = 12;
    monster.maximumDamage = 20;
    monster.attackRate = 7;
    monster.attackRatio = 70;
    monster.icon = "blazewing_adult.png";
    monster.remainingTime = 42.5f;
    return monster;
}

class MonsterStatRecordsTest : public ::testing::Test {
protected:
    MonsterStatRecordsTest() {
        // Set anew for each test, since the fixture is built for each one. A test may therefore
        // overwrite the scales without affecting the next.
        constants_.setInt(ConstantId::DamageRatioScale, kDamageScale);
        constants_.setInt(ConstantId::HealthRatioScale, kHealthScale);
    }
    static double number(const UiRecord& record, const char* name) {
        const UiValue* value = record.Find(name);
        // The kind is checked too, so a number sent as text fails. The expectation does not stop
        // the test, which is why the return below still guards against null.
        EXPECT_TRUE(value && value->GetKind() == UiValue::Kind::Number) << name;
        return value ? value->GetNumber() : -999;
    }
    static std::string text(const UiRecord& record, const char* name) {
        const UiValue* value = record.Find(name);
        EXPECT_TRUE(value && value->GetKind() == UiValue::Kind::Text) << name;
        return value ? value->GetText() : "(missing)";
    }

    ConstantsScope constants_{ConstantId::HealthRatioScale};
};

TEST(DamageTextTest, DamagesAreWrittenAsAStreamWritesFloats) {
    struct Case {
        float minimum, maximum;
        const char* text;
    };
    // Six significant digits are kept, as a stream does by default: 3.1415926 becomes 3.14159.
    // 1234567 has seven digits and turns to exponent form, while 100000 has six and stays plain.
    const Case cases[] = {{12, 20, "12-20"},
                          {12.5f, 20, "12.5-20"},
                          {10, 10, "10-10"},
                          {0.25f, 1234567, "0.25-1.23457e+06"},
                          {3.1415926f, 100000, "3.14159-100000"}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatDamageText(c.minimum, c.maximum), c.text) << c.minimum << " " << c.maximum;
}

TEST_F(MonsterStatRecordsTest, TheOpponentRecordHoldsItsMembersInOrder) {
    const UiRecord record = BuildCombatOpponentRecord(fireAdult());
    const std::vector<std::string> expected = {
        "age",    "exp",         "race",   "growth",      "growth_icon", "type",       "type_icon",
        "attack", "attackRatio", "damage", "damageRatio", "health",      "healthRatio"};
    EXPECT_EQ(record.GetNames(), expected);
    EXPECT_EQ(number(record, "age"), 3);
    // The stored 40 is sent as 41, one more than the percentage.
    EXPECT_EQ(number(record, "exp"), 41);
    EXPECT_EQ(text(record, "race"), "Blazewing");
    EXPECT_EQ(text(record, "growth"), "adult");
    EXPECT_EQ(text(record, "type"), "fire");
    EXPECT_EQ(number(record, "attack"), 7);
    EXPECT_EQ(text(record, "damage"), "12-20");
    // Half the spread is (20 - 12) / 2 = 4, and 4 / 50 * 100 fills 8 percent of the bar.
    EXPECT_FLOAT_EQ(number(record, "damageRatio"), 4.0 / kDamageScale * 100); // half the spread of 8
    EXPECT_FLOAT_EQ(number(record, "healthRatio"), 25);
}

TEST_F(MonsterStatRecordsTest, TheMonsterRecordNamesTheElementItBeatsOrIsBeatenBy) {
    struct Case {
        int32_t element;
        bool strong, weak;
        const char* versus; // null: no member
    };
    // Strong names the element this one beats, weak the one that beats it. When both are set,
    // strong wins: element 1 then gives "fire", and "earth" with weak alone. With neither, both
    // members are left out rather than sent empty.
    const Case cases[] = {{0, true, false, "air"},   {0, false, true, "water"}, {1, true, true, "fire"},
                          {1, false, true, "earth"}, {2, true, false, "earth"}, {3, false, true, "air"},
                          {3, false, false, nullptr}};
    for (const Case& c : cases) {
        MonsterFigures monster = fireAdult();
        monster.element = c.element;
        const UiRecord record = BuildCombatMonsterRecord(monster, c.strong, c.weak);
        const UiValue* versus = record.Find("typeVersus");
        if (!c.versus) {
            EXPECT_EQ(versus, nullptr) << c.element;
            EXPECT_EQ(record.Find("typeVersusText"), nullptr) << c.element;
            continue;
        }
        ASSERT_NE(versus, nullptr) << c.element;
        EXPECT_EQ(versus->GetText(), c.versus) << c.element << c.strong << c.weak;
        EXPECT_NE(record.Find("typeVersusText"), nullptr);
    }
    // The opponent's record has no such member, as its builder is not told about strength or
    // weakness.
    EXPECT_EQ(BuildCombatOpponentRecord(fireAdult()).Find("typeVersus"), nullptr);
}

TEST_F(MonsterStatRecordsTest, EqualDamagesFillNoCombatBarButHalfTheirSumOnTheInfoPanel) {
    MonsterFigures monster = fireAdult();
    // The combat bar uses half the difference, here 0, and the info panel half the sum: (10 + 10)
    // / 2 = 10, which is 20 percent of the scale of 50.
    monster.minimumDamage = monster.maximumDamage = 10;
    EXPECT_EQ(number(BuildCombatOpponentRecord(monster), "damageRatio"), 0);
    EXPECT_FLOAT_EQ(GetInfoDamageRatio(monster), 10.0f * 100 / kDamageScale);
    EXPECT_EQ(text(BuildCombatOpponentRecord(monster), "damage"), "10-10");
}

TEST_F(MonsterStatRecordsTest, AScaleOfZeroFillsNoBar) {
    constants_.setInt(ConstantId::DamageRatioScale, 0);
    constants_.setInt(ConstantId::HealthRatioScale, 0);
    // A division by zero would give infinity or NaN, and neither equals 0, so these checks show
    // that a zero scale is handled apart.
    EXPECT_EQ(GetCombatDamageRatio(fireAdult()), 0.0f);
    EXPECT_EQ(GetInfoDamageRatio(fireAdult()), 0.0f);
    EXPECT_EQ(GetHealthRatio(fireAdult()), 0.0f);
}

TEST_F(MonsterStatRecordsTest, AnEggIsAgeZeroOnThePanelAndMinusOneInTheWinLoseList) {
    MonsterFigures egg = fireAdult();
    egg.evolutionLevel = 0;
    egg.xpPercent = 100;
    const UiRecord panel = BuildCombatOpponentRecord(egg);
    EXPECT_EQ(text(panel, "growth"), "egg");
    EXPECT_EQ(number(panel, "age"), 0);
    // Full experience gives 101, because the added one is not capped at 100.
    EXPECT_EQ(number(panel, "exp"), 101);
    const UiRecord entry = BuildWinLoseEntry(egg);
    EXPECT_EQ(entry.GetNames(), (std::vector<std::string>{"name", "age", "icon", "time"}));
    // The list and the panel number an egg differently, so an age from one record cannot be used
    // in the other.
    EXPECT_EQ(number(entry, "age"), -1);
    EXPECT_EQ(text(entry, "icon"), "blazewing_adult.png");
    EXPECT_EQ(number(entry, "time"), 42.5);
}

TEST(GrowthNameTest, LevelsTwoToFourAreAdults) {
    // The index is the evolution level, so the entries must stay in level order.
    const char* expected[] = {"egg", "baby", "adult", "adult", "adult"};
    for (int32_t level = 0; level < 5; ++level)
        EXPECT_STREQ(GetGrowthName(level), expected[level]) << level;
    // 4 and -1 lie just outside the elements 0 to 3. Both give an empty string, not null, which
    // EXPECT_STREQ would tell apart.
    EXPECT_STREQ(GetElementName(4), "");
    EXPECT_STREQ(GetElementBeaten(-1), "");
}

TEST(UiRecordTest, TheRecordedFormQuotesTextsAndKeepsTheFirstPlaceOfAMemberSetAgain) {
    UiRecord record;
    record.Set("name", "Moss");
    record.Set("ratio", 12.5f);
    record.Set("shown", true);
    // Setting a name again replaces its value in place: "Fern" appears first, where "Moss" was,
    // and not after shown.
    record.Set("name", "Fern");
    EXPECT_EQ(record.ToText(), "{name: \"Fern\", ratio: 12.5, shown: true}");
}

} // namespace
