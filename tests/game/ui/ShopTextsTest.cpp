/*
 * Checks the shop's text for the currency a player still lacks, along with the formatter for such
 * localized texts. The formatter is tested alone with fixed arguments and a table of formats, then
 * for its length limit. The shop texts are tested on items with set prices against set balances,
 * after each test has loaded its own soft and hard formats.
 */
#include "game/SocialFixture.h"

#include "core/localization/FormatLocalizedString.h"
#include "game/economy/ShopItem.h"
#include "game/ui/shop/ShopMenus.h"

#include <gtest/gtest.h>

namespace {

using gametest::SocialFixture;

struct FormatCase {
    const char* format;
    const char* expected;
};

class FormatStringTest : public ::testing::TestWithParam<FormatCase> {};

// The fields take the arguments (70, "Nest"), each the next one of its kind.
TEST_P(FormatStringTest, OnlyTheExpectedFieldsAreFilledAndAnyOtherIsShownAsWritten) {
    EXPECT_EQ(FormatString(GetParam().format, {70, std::string("Nest")}), GetParam().expected);
}

// An argument is used once, so a second %d or %s finds none left and stays as written. Fields of
// other kinds, such as %n and %x, stay too and use up no argument, a doubled percent sign becomes
// one, and a lone one at the end is kept.
INSTANTIATE_TEST_SUITE_P(
    Formats, FormatStringTest,
    ::testing::Values(FormatCase{"%d gold for %s", "70 gold for Nest"},
                      FormatCase{"%i%% of %s", "70% of Nest"}, FormatCase{"%n%s", "%nNest"},
                      FormatCase{"%s needs %d", "Nest needs 70"}, FormatCase{"%d %s %s %d", "70 Nest %s %d"},
                      FormatCase{"%s %d points, not %d", "Nest 70 points, not %d"},
                      FormatCase{"%x %p %", "%x %p %"}, FormatCase{"", ""}, FormatCase{"100%", "100%"}));

TEST(FormatStringLengthTest, ALongResultIsCutAt2047Bytes) {
    EXPECT_EQ(FormatString(std::string(3000, 'a'), {}).size(), 2047u);
}

// A nest of 50 gold, a hatchery of 3 crystals and 40 gold, and a free stone.
class ShopTextsTest : public SocialFixture {
protected:
    void SetUp() override {
        SocialFixture::SetUp();
        nest_.SetSoftPrice(50);
        hatchery_.SetHardPrice(3);
        hatchery_.SetSoftPrice(40);
        game_->playerProfile->softAccount.SetBalance(30);
        game_->playerProfile->hardAccount.SetBalance(1);
    }
    // Entry 6 is the format for missing soft currency and entry 7 the one for hard. The stone gets
    // no name here, as its text is expected to be empty.
    void Texts(int32_t language, const char* soft, const char* hard) {
        UseTexts({}, {{6, soft}, {7, hard}}, language,
                 {{"ITEM_NEST", "Nest"}, {"ITEM_HATCHERY", "Hatchery"}});
    }

    ShopItem nest_{"ITEM_NEST"};
    ShopItem hatchery_{"ITEM_HATCHERY"};
    ShopItem stone_{"ITEM_STONE"};
};

TEST_F(ShopTextsTest, TwoItemsOfFiftyGoldWithThirtyLackSeventyInTheSoftText) {
    Texts(0, "%d more gold for %s", "%d more crystals for %s");
    // Two cost 100 and the balance is 30, so 70 are missing.
    EXPECT_EQ(FormatMissingCurrencyText(nest_, 2), "70 more gold for Nest");
    // Hard currency lacks 2 * 3 - 1 = 5. Soft would lack 2 * 40 - 30 = 50, but is not mentioned.
    EXPECT_EQ(FormatMissingCurrencyText(hatchery_, 2), "5 more crystals for Hatchery")
        << "the hard price wins";
    // Without a price nothing can be missing, whatever the amount.
    EXPECT_EQ(FormatMissingCurrencyText(stone_, 4), "");
}

TEST_F(ShopTextsTest, InKoreanTheNameComesFirst) {
    Texts(8, "%s: %d gold", "%s: %d crystals");
    // The name and the number find their fields by kind, so a translation may swap them without a
    // change in code.
    EXPECT_EQ(FormatMissingCurrencyText(nest_, 2), "Nest: 70 gold");
    EXPECT_EQ(FormatMissingCurrencyText(hatchery_, 1), "Hatchery: 2 crystals");
}

TEST_F(ShopTextsTest, AFormatWithAWritingFieldShowsAsWritten) {
    Texts(0, "%n%d gold", "%n");
    // The %n stays in the text and the number still reaches the %d after it.
    EXPECT_EQ(FormatMissingCurrencyText(nest_, 2), "%n70 gold");
    EXPECT_EQ(FormatMissingCurrencyText(hatchery_, 1), "%n");
}

} // namespace
