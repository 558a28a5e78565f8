// The shipped game opens its menu movies from the sample HUD's buttons: the shop with its first card's
// background where the card stands, the bag and the cash shop with what their content natives
// answered drawn in their fields.
#include "GameRunFixture.h"
#include "MovieScreen.h"
#include "ScreenColours.h"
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

// The bottom bar (hud.txt: "place 2 13 0 704") and its buttons 80 above its top, 48 high; the shop's
// face is 64 wide, the others 56 (movie pixels).
constexpr int kBottomBarY = 704;
constexpr int kButtonTop = -80, kButtonHalfHeight = 24;
constexpr int kShopButtonX = 160, kShopButtonHalfWidth = 32;
constexpr int kBagButtonX = 232, kCashShopButtonX = 304, kButtonHalfWidth = 28;
// A new player's island takes taps on the bottom bar a little after its loading; the menu movies are
// drawn a few frames after the tap, once their hooks have pushed them.
constexpr int kTapFrame = 45;
constexpr char kFrames[] = "70";

// ShopMenu.txt: the backing (shape 1) and the first card's background holder ("place 2 6 112 200",
// the 160 by 100 picture the game loads at its origin).
constexpr programtest::MovieRect kFirstCard = {112, 200, 272, 300};
constexpr int kShopBacking = 1;
constexpr int kBesideCard = 4; // movie pixels left of the card, on the backing
// Where every menu's backing shows (movie pixels): below the cards and left of the shop's close button.
constexpr int kBackingX = 500, kBackingY = 560;
// Even a two-digit text covers more pixels than this with its glyphs.
constexpr int kLeastGlyphPixels = 20;
constexpr Colour kTextColour = {255, 255, 255};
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

std::vector<std::string> tapAt(int movieX, int halfWidth) {
    const float scale = movieScale();
    const int x = int(float(movieX + halfWidth) * scale);
    const int y = int(float(kBottomBarY + kButtonTop + kButtonHalfHeight) * scale);
    return {"--tap", std::to_string(kTapFrame), std::to_string(x), std::to_string(y)};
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
        const GameRun run = RunGame({}, kFrames, options);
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
    EXPECT_GE(programtest::textPixels(screen, kFirstCard, kTextColour, card), kLeastGlyphPixels)
        << "the first item's name on its card";
}

// A menu opened by a button, the shape that backs it, and a field its content fills.
struct FilledMenu {
    const char* name;
    int buttonX;
    const char* movie;
    int backing;
    MovieRect field;
};

// BagMenu.txt's "achievement0" field, the first achievement's title; HardCashShopMenu.txt's "coins",
// the balance of the tab's currency.
const FilledMenu kFilledMenus[] = {
    {"Bag", kBagButtonX, "BagMenu.txt", 1, {136, 400, 376, 430}},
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
    EXPECT_GE(programtest::textPixels(screen, menu.field, kTextColour, backing), kLeastGlyphPixels)
        << "the content's text in its field";
}

INSTANTIATE_TEST_SUITE_P(HudButtons, FilledMenuScreenTest, ::testing::ValuesIn(kFilledMenus),
                         [](const ::testing::TestParamInfo<FilledMenu>& info) { return info.param.name; });

} // namespace
