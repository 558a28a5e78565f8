/*
 * Checks the language helpers that need no loaded texts: digit grouping, codes, names and portal
 * numbers, and the removal of accents from capitals. Inputs are listed beside their results.
 */
#include "core/localization/Languages.h"
#include "core/localization/LocalizationService.h"

#include <gtest/gtest.h>

namespace {

TEST(LanguagesTest, GroupsDigitsAsEachLanguageDoes) {
    struct Case {
        int64_t value;
        int32_t language;
        bool html;
        const char* text;
    };
    // French, Spanish and Russian leave four digits together and group from five on, while
    // English, Italian and Brazilian already group 1000. With html set, French and Spanish
    // separate by a nonbreaking entity, but Russian keeps a plain space. LANGUAGE_COUNT is grouped
    // with commas, and a minus sign does not count as a digit.
    const Case cases[] = {
        {1234567, LANGUAGE_ENGLISH, false, "1,234,567"},
        {1234567, LANGUAGE_GERMAN, false, "1.234.567"},
        {1234567, LANGUAGE_FRENCH, true, "1&nbsp;234&nbsp;567"},
        {1234567, LANGUAGE_FRENCH, false, "1 234 567"},
        {9999, LANGUAGE_FRENCH, true, "9999"},
        {9999, LANGUAGE_SPANISH, false, "9999"},
        {9999, LANGUAGE_RUSSIAN, false, "9999"},
        {9999, LANGUAGE_ENGLISH, false, "9,999"},
        {0, LANGUAGE_ENGLISH, false, "0"},
        {12345, LANGUAGE_RUSSIAN, true, "12 345"},
        {10000, LANGUAGE_SPANISH, true, "10&nbsp;000"},
        {999, LANGUAGE_ENGLISH, false, "999"},
        {1000, LANGUAGE_ITALIAN, false, "1.000"},
        {1000, LANGUAGE_BRAZILIAN, false, "1.000"},
        {123456, LANGUAGE_JAPANESE, false, "123,456"},
        {123456, LANGUAGE_COUNT, false, "123,456"},
        {-1234, LANGUAGE_ENGLISH, false, "-1,234"},
        {-12345, LANGUAGE_FRENCH, false, "-12 345"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, GroupDigits(c.value, c.language, c.html)) << c.value << " in " << c.language;
}

TEST(LanguagesTest, CodesAndNames) {
    EXPECT_EQ("zh", LanguageCode(LANGUAGE_CHINESE));
    EXPECT_EQ("pt", LanguageCode(LANGUAGE_BRAZILIAN));
    EXPECT_EQ("", LanguageCode(10));
    EXPECT_EQ("SP", LanguageFileCode(LANGUAGE_SPANISH));
    EXPECT_EQ("", LanguageFileCode(-1));
    EXPECT_EQ(LANGUAGE_RUSSIAN, LocalizationService::GetLanguageIndexByName("Russian"));
    // Names are compared with case; one that is not found gives 10, an index without a code.
    EXPECT_EQ(10, LocalizationService::GetLanguageIndexByName("russian"));
    // Portal numbers follow another order: 3 and 4 trade places, for example. The out-of-range
    // inputs 10 and -1 give 0, the same answer as index 0.
    const std::pair<int32_t, int32_t> portal[] = {{0, 0}, {1, 1}, {3, 4}, {4, 3},  {5, 8}, {6, 5},
                                                  {7, 9}, {8, 6}, {9, 7}, {10, 0}, {-1, 0}};
    for (const auto& p : portal)
        EXPECT_EQ(p.second, LocalizationService::GetPortalLanguageIndex(p.first)) << p.first;
}

TEST(LanguagesTest, FrenchCapitalsLoseTheirAccents) {
    // Each accented capital is two bytes in UTF-8 and becomes one ASCII letter, so the text gets
    // shorter in place. The small letters keep their accents.
    std::string text =
        "\xC3\x89T\xC3\x89 \xC3\xA9t\xC3\xA9 \xC3\x80\xC3\x82\xC3\x87\xC3\x88\xC3\x8A\xC3\x8B\xC3\x8E"
        "\xC3\x8F\xC3\x94\xC3\x99\xC3\x9B";
    StripUpperCaseAccents(text);
    EXPECT_EQ("ETE \xC3\xA9t\xC3\xA9 AACEEEIIOUU", text);
}

} // namespace
