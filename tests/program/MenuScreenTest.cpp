// The shipped game opens its menu movies from the sample HUD's buttons: the shop with its first card's
// background where the card stands and a building's style on its card, the bag and the cash shop with what
// their content natives answered drawn in their fields.
#include "GameRunFixture.h"
#include "MovieScreen.h"
#include "ScreenColours.h"
#include "support/LoopbackHttpServer.h"
#include "support/PngPixels.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using programtest::Colour;
using programtest::colourAt;
using programtest::GameRun;
using programtest::GameRunTest;
using programtest::kHeldWidth;
using programtest::MovieRect;
using programtest::movieScale;
using programtest::near;
using programtest::sourceColour;

// The bottom bar's buttons: the shop's face is 64 wide, the others 56 (movie pixels).
constexpr int kShopButtonX = 160, kShopButtonHalfWidth = 32;
constexpr int kBagButtonX = 232, kCashShopButtonX = 304, kButtonHalfWidth = 28;
// A new player's island takes taps on the bottom bar a little after its loading; the menu movies are
// drawn a few frames after the tap, once their hooks have pushed them.
constexpr int kMenuScreenTapFrame = 45;
constexpr char kMenuScreenFrames[] = "70";
// The item server's promotion is applied some frames after loading, before this tap.
constexpr int kPromotedTapFrame = 200;
constexpr char kPromotedFrames[] = "230";

// ShopMenu.txt: the backing (shape 1) and the first card's background holder ("place 2 6 112 200",
// the 160 by 100 picture the game loads at its origin).
constexpr programtest::MovieRect kFirstCard = {112, 200, 272, 300};
// HardCashShopMenu.txt's first pack field ("place 6 11 136 220", its text 480 by 60).
constexpr programtest::MovieRect kFirstPack = {136, 220, 616, 280};
// The first card's rebate field ("place 3 4 8 60"), below the name.
constexpr programtest::MovieRect kFirstCardRebate = {120, 260, 272, 290};
// The style fields ("place 4 8 8 38", 150 by 22) of the second and third cards ("place 3 6 412 200",
// "place 4 6 712 200"): the sample hut of the Asian set and the flowerbed of none.
constexpr programtest::MovieRect kHutCardStyle = {420, 238, 570, 260};
constexpr programtest::MovieRect kFlowerbedCardStyle = {720, 238, 870, 260};
constexpr int kShopBacking = 1;
constexpr int kBesideCard = 4; // movie pixels left of the card, on the backing
// Where every menu's backing shows (movie pixels): below the cards and left of the shop's close button.
constexpr int kBackingX = 500, kBackingY = 560;
// Even a two-digit text covers more pixels than this with its glyphs.
constexpr int kMenuScreenLeastGlyphPixels = 20;
constexpr Colour kMenuScreenTextColour = {255, 255, 255};
// The header of a TGA file; its first pixel follows, blue first.
constexpr size_t kTgaHeader = 18;

// The first pixel's colour of a true-colour TGA picture of the bundle.
Colour tgaColour(const std::string& path) {
    const std::string file = programtest::readFile(path);
    const size_t at = file.empty() ? 0 : kTgaHeader + static_cast<unsigned char>(file[0]);
    if (file.size() < at + 3) {
        ADD_FAILURE() << "no picture in " << path;
        return {};
    }
    const auto byte = [&](size_t n) { return int(static_cast<unsigned char>(file[at + n])); };
    return {byte(2), byte(1), byte(0)};
}

std::vector<std::string> tapAt(int movieX, int halfWidth, int frame = kMenuScreenTapFrame) {
    return programtest::bottomBarTap(frame, movieX, halfWidth);
}

Colour shownAt(const testsupport::PngPixels& screen, int movieX, int movieY) {
    return colourAt(screen, int(float(movieX) * movieScale()), int(float(movieY) * movieScale()));
}

class MenuScreenTest : public GameRunTest {
protected:
    GameRun RunWithTap(const std::vector<std::string>& tap, testsupport::PngPixels& screen) {
        const std::string path = home_.file("menu.png");
        std::vector<std::string> options = {"--screenshot", path};
        options.insert(options.end(), tap.begin(), tap.end());
        const GameRun run = RunGame({}, kMenuScreenFrames, options);
        EXPECT_TRUE(testsupport::readPngPixels(path, screen)) << run.log;
        return run;
    }
};

TEST_F(MenuScreenTest, TheShopButtonShowsTheShopWithItsFirstCardsBackgroundAtItsPlace) {
    testsupport::PngPixels screen;
    const GameRun run = RunWithTap(tapAt(kShopButtonX, kShopButtonHalfWidth), screen);
    ASSERT_EQ(run.status, 0) << run.log;
    ASSERT_EQ(screen.width, kHeldWidth);
    EXPECT_TRUE(near(shownAt(screen, kBackingX, kBackingY), sourceColour("ShopMenu.txt", kShopBacking)))
        << "the shop's backing covers the island";
    const Colour card = tgaColour(home_.file("bundle/data/menus/shop_card.tga"));
    const int middleX = (kFirstCard.left + kFirstCard.right) / 2;
    const int lowerY = (kFirstCard.top + 3 * kFirstCard.bottom) / 4; // below the item's name
    EXPECT_TRUE(near(shownAt(screen, middleX, lowerY), card)) << "the first card's background";
    EXPECT_FALSE(near(shownAt(screen, kFirstCard.left - kBesideCard, lowerY), card))
        << "the card ends at its left edge";
    EXPECT_GE(programtest::textPixels(screen, kFirstCard, kMenuScreenTextColour, card),
              kMenuScreenLeastGlyphPixels)
        << "the first item's name on its card";
    EXPECT_LT(programtest::textPixels(screen, kFirstCardRebate, kMenuScreenTextColour, card),
              kMenuScreenLeastGlyphPixels)
        << "no rebate without a promotion";
}

TEST_F(MenuScreenTest, TheShopShowsAStyleOnlyOnTheCardOfABuildingOfASet) {
    testsupport::PngPixels screen;
    const GameRun run = RunWithTap(tapAt(kShopButtonX, kShopButtonHalfWidth), screen);
    ASSERT_EQ(run.status, 0) << run.log;
    ASSERT_EQ(screen.width, kHeldWidth);
    const Colour card = tgaColour(home_.file("bundle/data/menus/shop_card.tga"));
    EXPECT_GE(programtest::textPixels(screen, kHutCardStyle, kMenuScreenTextColour, card),
              kMenuScreenLeastGlyphPixels)
        << "the hut's style under its name";
    EXPECT_LT(programtest::textPixels(screen, kFlowerbedCardStyle, kMenuScreenTextColour, card),
              kMenuScreenLeastGlyphPixels)
        << "no style on a building without a set";
}

// The item server promotes the sample drake (server item 4, the shop's first card) by a fifth; once
// the game has applied it, the shop shows the card's rebate.
TEST_F(MenuScreenTest, AnItemTheServerPromotesShowsItsRebateOnItsCard) {
    testsupport::LoopbackHttpServer server(testsupport::LoopbackHttpServer::Scheme::HTTPS);
    const std::string items = "<offline><items/><promos><promo><promo_id>1</promo_id>"
                              "<promo_start>2000-01-01 00:00:00</promo_start>"
                              "<expiration>2100-01-01 00:00:00</expiration><rebate>20</rebate>"
                              "<items_list>[4]</items_list></promo></promos></offline>";
    server.Handle("/config/*", [&server](const testsupport::HttpRequestRecord&) {
        return testsupport::HttpReply::With(200, "{\"offline_items\": \"" + server.Url("/items") + "\"}");
    });
    server.Route("GET", "/items*", testsupport::HttpReply::With(200, items));
    const std::string path = home_.file("menu.png");
    std::vector<std::string> options = {"--screenshot", path};
    for (const std::string& option : tapAt(kShopButtonX, kShopButtonHalfWidth, kPromotedTapFrame))
        options.push_back(option);
    const GameRun run = RunGame(
        {"FABLEMOOR_CONFIG_ADDRESS=" + server.Address(), "FABLEMOOR_CA_FILE=" + server.CertificateFile()},
        kPromotedFrames, options);
    ASSERT_EQ(run.status, 0) << run.log;
    ASSERT_NE(run.output.find("Promos refreshed"), std::string::npos) << run.output;
    testsupport::PngPixels screen;
    ASSERT_TRUE(testsupport::readPngPixels(path, screen)) << run.log;
    const Colour card = tgaColour(home_.file("bundle/data/menus/shop_card.tga"));
    EXPECT_GE(programtest::textPixels(screen, kFirstCardRebate, kMenuScreenTextColour, card),
              kMenuScreenLeastGlyphPixels)
        << "the drake's rebate on its card";
}

// A menu opened by a button, the shape that backs it, and a field its content fills.
struct FilledMenu {
    const char* name;
    int buttonX;
    const char* movie;
    int backing;
    MovieRect field;
};

// BagMenu.txt's "achievement0" field, the first achievement's title, and "tab0", the first tab's
// name; HardCashShopMenu.txt's "coins", the balance of the tab's currency.
const FilledMenu kFilledMenus[] = {
    {"Bag", kBagButtonX, "BagMenu.txt", 1, {136, 400, 376, 430}},
    {"BagTab", kBagButtonX, "BagMenu.txt", 1, {136, 124, 376, 154}},
    {"CashShop", kCashShopButtonX, "HardCashShopMenu.txt", 1, {680, 124, 840, 154}},
};

void PrintTo(const FilledMenu& menu, std::ostream* out) {
    *out << menu.name;
}

class FilledMenuScreenTest : public MenuScreenTest, public ::testing::WithParamInterface<FilledMenu> {};

TEST_P(FilledMenuScreenTest, ItsButtonOpensTheMenuWithItsContentDrawn) {
    const FilledMenu& menu = GetParam();
    testsupport::PngPixels screen;
    const GameRun run = RunWithTap(tapAt(menu.buttonX, kButtonHalfWidth), screen);
    ASSERT_EQ(run.status, 0) << run.log;
    ASSERT_EQ(screen.width, kHeldWidth);
    const Colour backing = sourceColour(menu.movie, menu.backing);
    EXPECT_TRUE(near(shownAt(screen, kBackingX, kBackingY), backing)) << "the menu's backing";
    EXPECT_GE(programtest::textPixels(screen, menu.field, kMenuScreenTextColour, backing),
              kMenuScreenLeastGlyphPixels)
        << "the content's text in its field";
}

INSTANTIATE_TEST_SUITE_P(HudButtons, FilledMenuScreenTest, ::testing::ValuesIn(kFilledMenus),
                         [](const ::testing::TestParamInfo<FilledMenu>& info) { return info.param.name; });

// With the sample product file as its store, the cash shop (opened on the hard currency's tab) lists
// the sample's crystal pack in its first pack field; without a store that field stays empty.
TEST_F(MenuScreenTest, TheCashShopListsThePacksOfTheRunsProductFile) {
    const std::string path = home_.file("menu.png");
    std::vector<std::string> options = {"--screenshot", path};
    for (const std::string& option : tapAt(kCashShopButtonX, kButtonHalfWidth))
        options.push_back(option);
    for (const bool withProducts : {false, true}) {
        std::vector<std::string> settings;
        if (withProducts)
            settings.push_back("FABLEMOOR_STORE_PRODUCTS=" SAMPLE_MENUS "/../store_products.json");
        const GameRun run = RunGame(settings, kMenuScreenFrames, options);
        ASSERT_EQ(run.status, 0) << run.log;
        EXPECT_EQ(run.log.find("Store: no store to ask for products") == std::string::npos, withProducts)
            << run.log;
        testsupport::PngPixels screen;
        ASSERT_TRUE(testsupport::readPngPixels(path, screen)) << run.log;
        const Colour backing = sourceColour("HardCashShopMenu.txt", 1);
        const int glyphs = programtest::textPixels(screen, kFirstPack, kMenuScreenTextColour, backing);
        if (withProducts)
            EXPECT_GE(glyphs, kMenuScreenLeastGlyphPixels) << "the first pack's description";
        else
            EXPECT_LT(glyphs, kMenuScreenLeastGlyphPixels) << "no packs without a store";
    }
}

} // namespace
