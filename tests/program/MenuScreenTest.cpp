// The shipped game opens its menu movies from the sample HUD's buttons, tapped where the HUD draws
// them: the shop with each card's background and item picture, name, price and a building's style; a
// promoted item's rebate on its card; the bag with its tabs' content; the cash shop with the packs of
// the run's product file.
#include "GameRunFixture.h"
#include "MovieScreen.h"
#include "ScreenColours.h"
#include "support/LoopbackHttpServer.h"
#include "support/PngPixels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace programtest;

constexpr char kShopButton[] = "bottomBar.btn_shop";
constexpr char kBagButton[] = "bottomBar.btn_bag";
// The top bar's crystal balance, whose button opens the cash shop on the crystals' tab.
constexpr char kCrystalsButton[] = "containerCare.TopBar.btn_crystals";
// Even a two-digit text covers more pixels than this with its glyphs.
constexpr int kMenuScreenLeastGlyphPixels = 20;
constexpr Colour kMenuScreenTextColour = {255, 255, 255};
// The header of a TGA file; its first pixel follows, blue first.
constexpr size_t kTgaHeader = 18;

// The first pixel's colour of a true-colour TGA picture of the bundle.
Colour tgaColour(const std::string& path) {
    const std::string file = readFile(path);
    const size_t at = file.empty() ? 0 : kTgaHeader + static_cast<unsigned char>(file[0]);
    if (file.size() < at + 3) {
        ADD_FAILURE() << "no picture in " << path;
        return {};
    }
    const auto byte = [&](size_t n) { return int(static_cast<unsigned char>(file[at + n])); };
    return {byte(2), byte(1), byte(0)};
}

Colour centreOf(const testsupport::PngPixels& screen, const ClipBounds& clip) {
    return colourAt(screen, clip.centreX(), clip.centreY());
}

int glyphs(const testsupport::PngPixels& screen, const ClipBounds& field, const Colour& background) {
    return textPixelsAt(screen, field.left, field.top, field.right, field.bottom, kMenuScreenTextColour,
                        background);
}

class MenuScreenTest : public GameRunTest {
protected:
    // A player past the tutorial on the island, with these settings for the island's run.
    bool Island(GameSession& game, const std::vector<std::string>& settings = {}) {
        std::string first;
        if (!SkipTutorial(&first)) {
            ADD_FAILURE() << first;
            return false;
        }
        return OpenIsland(game, settings);
    }
};

TEST_F(MenuScreenTest, TheShopShowsItsCardsWithTheirPicturesNamesPricesAndAStyleOnlyOnABuildingOfASet) {
    GameSession game;
    ASSERT_TRUE(Island(game)) << game.output();
    ASSERT_TRUE(game.TapClip("hud", kShopButton)) << game.output();
    // The monsters first: the skip's sylph is on the island, so the drake and the selkie are for sale.
    const ClipBounds card = game.AwaitShown("menus", "shop_all.card0");
    ASSERT_TRUE(card.shown) << game.output();
    ASSERT_TRUE(game.AwaitText("menus", "shop_all.card0.label", "Drake")) << game.output();
    EXPECT_EQ("300", game.Text("menus", "shop_all.card0.price"));
    EXPECT_EQ("", game.Text("menus", "shop_all.card0.promo")) << "no rebate without a promotion";
    const ClipBounds background = game.Bounds("menus", "shop_all.card0.bg");
    const ClipBounds picture = game.Bounds("menus", "shop_all.card0.picture");
    const ClipBounds name = game.Bounds("menus", "shop_all.card0.label");
    testsupport::PngPixels screen;
    ASSERT_TRUE(Screenshot(game, screen));
    const Colour cardColour = tgaColour(home_.file("bundle/data/menus/shop_card.tga"));
    EXPECT_TRUE(near(colourAt(screen, background.left + 3, background.bottom - 3), cardColour))
        << "the card's background";
    EXPECT_FALSE(near(colourAt(screen, background.left - 3, background.bottom - 3), cardColour))
        << "the background ends at its left edge";
    EXPECT_TRUE(near(centreOf(screen, picture), iconColour("DRAKE"))) << "the drake's picture";
    EXPECT_GE(glyphs(screen, name, sourceColour("ShopMenu.txt", 6)), kMenuScreenLeastGlyphPixels)
        << "the item's name on its card";

    // The habitats: the hut of the Asian set shows its style, the pond of none shows none.
    ASSERT_TRUE(game.TapClip("menus", "shop_all.cmp_leftMenu.tab1"));
    ASSERT_TRUE(game.AwaitText("menus", "shop_all.card0.label", "Hut")) << game.output();
    EXPECT_EQ("Asian", game.Text("menus", "shop_all.card0.style"));
    EXPECT_EQ("Pond", game.Text("menus", "shop_all.card1.label"));
    EXPECT_EQ("", game.Text("menus", "shop_all.card1.style"));
    const ClipBounds hutStyle = game.Bounds("menus", "shop_all.card0.style");
    const ClipBounds pondStyle = game.Bounds("menus", "shop_all.card1.style");
    ASSERT_TRUE(Screenshot(game, screen));
    EXPECT_GE(glyphs(screen, hutStyle, sourceColour("ShopMenu.txt", 6)), kMenuScreenLeastGlyphPixels);
    EXPECT_LT(glyphs(screen, pondStyle, sourceColour("ShopMenu.txt", 6)), kMenuScreenLeastGlyphPixels);
}

// The item server promotes the sample drake (server item 4, the monsters' first card) by a fifth; once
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
    GameSession game;
    ASSERT_TRUE(Island(game, {"FABLEMOOR_CONFIG_ADDRESS=" + server.Address(),
                              "FABLEMOOR_CA_FILE=" + server.CertificateFile()}))
        << game.output();
    ASSERT_TRUE(game.Await("Promos refreshed")) << game.output();
    ASSERT_TRUE(game.TapClip("hud", kShopButton)) << game.output();
    ASSERT_TRUE(game.AwaitShown("menus", "shop_all.card0").shown) << game.output();
    ASSERT_TRUE(game.AwaitText("menus", "shop_all.card0.label", "Drake")) << game.output();
    const std::string rebate = game.Text("menus", "shop_all.card0.promo");
    EXPECT_NE(rebate.find("20"), std::string::npos) << rebate;
    const ClipBounds field = game.Bounds("menus", "shop_all.card0.promo");
    testsupport::PngPixels screen;
    ASSERT_TRUE(Screenshot(game, screen));
    EXPECT_GE(glyphs(screen, field, sourceColour("ShopMenu.txt", 6)), kMenuScreenLeastGlyphPixels)
        << "the drake's rebate on its card";
}

// The bag opens on its items (none yet: the skip's statue stands on the island), then shows the
// sample achievement's title on its trophies' tab.
TEST_F(MenuScreenTest, TheBagShowsItsTabsAndTheAchievementsTitle) {
    GameSession game;
    ASSERT_TRUE(Island(game)) << game.output();
    ASSERT_TRUE(game.TapClip("hud", kBagButton)) << game.output();
    const ClipBounds tab = game.AwaitShown("menus", "menu_Bag.tab0");
    ASSERT_TRUE(tab.shown) << game.output();
    EXPECT_EQ("Items", game.Text("menus", "menu_Bag.tab0.label"));
    EXPECT_TRUE(game.Bounds("menus", "menu_Bag.empty").shown) << "nothing in the bag yet";
    testsupport::PngPixels screen;
    ASSERT_TRUE(Screenshot(game, screen));
    const Colour backing = sourceColour("BagMenu.txt", 1);
    EXPECT_TRUE(near(colourAt(screen, tab.left - 8, tab.bottom + 8), backing)) << "the bag's backing";

    ASSERT_TRUE(game.TapClip("menus", "menu_Bag.tab1"));
    ASSERT_TRUE(game.AwaitText("menus", "menu_Bag.line0.label", "Devoted carer")) << game.output();
    const ClipBounds title = game.Bounds("menus", "menu_Bag.line0.label");
    ASSERT_TRUE(Screenshot(game, screen));
    EXPECT_GE(glyphs(screen, title, sourceColour("BagMenu.txt", 10)), kMenuScreenLeastGlyphPixels)
        << "the achievement's title in its line";
}

// With the sample product file as its store, the cash shop (opened on the crystals' tab by the top
// bar's balance) lists the sample's crystal pack with its price; the coins' tab lists the two gold
// packs; without a store no pack shows.
TEST_F(MenuScreenTest, TheCashShopListsThePacksOfTheRunsProductFile) {
    std::string first;
    ASSERT_TRUE(SkipTutorial(&first)) << first;
    for (const bool withProducts : {false, true}) {
        SCOPED_TRACE(withProducts ? "with products" : "without a store");
        std::vector<std::string> settings;
        if (withProducts)
            settings.push_back("FABLEMOOR_STORE_PRODUCTS=" SAMPLE_MENUS "/../store_products.json");
        GameSession game;
        ASSERT_TRUE(OpenIsland(game, settings)) << game.output();
        ASSERT_TRUE(game.TapClip("hud", kCrystalsButton)) << game.output();
        ASSERT_TRUE(game.AwaitShown("menus", "menu_hardCashShop.tab1").shown) << game.output();
        ASSERT_TRUE(game.Command("wait 10"));
        EXPECT_EQ(game.output().find("Store: no store to ask for products") == std::string::npos,
                  withProducts)
            << game.output();
        const ClipBounds pack = game.Bounds("menus", "menu_hardCashShop.pack0");
        if (!withProducts) {
            EXPECT_FALSE(pack.shown) << "no packs without a store";
            continue;
        }
        ASSERT_TRUE(pack.shown) << game.output();
        EXPECT_EQ("Crystal pouch<br>x 10", game.Text("menus", "menu_hardCashShop.pack0.tf"));
        EXPECT_FALSE(game.Bounds("menus", "menu_hardCashShop.pack1").shown) << "one crystal pack";
        const ClipBounds price = game.Bounds("menus", "menu_hardCashShop.pack0.price");
        testsupport::PngPixels screen;
        ASSERT_TRUE(Screenshot(game, screen));
        EXPECT_GE(glyphs(screen, price, sourceColour("HardCashShopMenu.txt", 16)),
                  kMenuScreenLeastGlyphPixels)
            << "the pack's price";

        ASSERT_TRUE(game.TapClip("menus", "menu_hardCashShop.tab0"));
        ASSERT_TRUE(game.AwaitText("menus", "menu_hardCashShop.pack1.tf", "Gold chest<br>x 1,200"))
            << game.output();
        EXPECT_EQ("+ 300 extra", game.Text("menus", "menu_hardCashShop.pack1.bonus"));
        ASSERT_TRUE(game.TapClip("menus", "menu_hardCashShop.pack0.btn_buy"));
        EXPECT_TRUE(game.Await("Store: buying 1 of com.tarnwick.Fablemoor.gold01")) << game.output();
    }
}

} // namespace
