/*
 * Fills promotion link templates through the native bridge and compares them with values read from
 * the same sources: the game's options, the locale, the device facts and uname. The fixture
 * launches a delegate over a test game, and Build runs one template through the bridge. Locale and
 * device facts are process-wide, so the fixture puts them back after each test.
 */
#include "support/game/GameDoubles.h"

#include "core/version/VersionStrings.h"
#include "platform/apple/DeviceInfo.h"
#include "platform/apple/GameDelegate.h"
#include "platform/apple/NativeBridges.h"
#include "platform/device/Device.h"
#include "support/AppFixture.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <cstdlib>
#include <memory>

namespace {

using gametest::TestGame;

class PromotionLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* locale = std::getenv("LC_ALL");
        // The text is copied because the setenv below may invalidate the pointer from getenv.
        savedLocale_ = locale ? locale : "";
        // The locale says French while the game is set to German, so a link with lg=de and
        // country=CA shows that the language comes from the options and the country from the
        // locale.
        setenv("LC_ALL", "fr_CA.UTF-8", 1);
        game_ = new TestGame();
        game_->GetOptions().languageIndex = LANGUAGE_GERMAN;
        delegate_ = std::make_unique<GameDelegate>(nullptr, std::vector<std::string>{});
        delegate_->didFinishLaunching();
    }
    void TearDown() override {
        delegate_.reset();
        game_->destroy();
        platform::setDeviceFacts(platform::DeviceFacts{});
        if (savedLocale_.empty())
            unsetenv("LC_ALL");
        else
            setenv("LC_ALL", savedLocale_.c_str(), 1);
    }

    static std::string Build(const std::string& linkTemplate, const std::string& category,
                             const std::string& promoted) {
        // The old content must be replaced, not appended to.
        std::string result = "stale";
        nativeBuildPromoURL(result, linkTemplate, category, promoted);
        return result;
    }

    std::string savedLocale_;
    testsupport::AppEnvironment environment_;
    TestGame* game_ = nullptr;
    std::unique_ptr<GameDelegate> delegate_;
};

TEST_F(PromotionLinkTest, EveryPlaceholderIsFilledFromItsSource) {
    utsname name{};
    ASSERT_EQ(uname(&name), 0);
    const std::string link =
        Build("/redir/?from=FROMGAME&op=IPHO&pp=1&game=PROMOTEDGAME&ver=VERSION&lg=LANG&country=COUNTRY"
              "&d=DEVICE&f=FIRMWARE&udid=UDIDPHONE&ctg=PUSHCTG",
              "PUSH", "XYZ");
    EXPECT_EQ(link, "/redir/?from=" + GetGameCodeIPhone() + "&op=IPHO&pp=1&game=XYZ&ver=" +
                        GetGameVersionString() + "&lg=de&country=CA&d=" + name.machine +
                        "&f=" + name.release + "&udid=" + GetMacAddressText() + "&ctg=PUSH");
}

TEST_F(PromotionLinkTest, WithoutPromotedGameOrCategoryTheOwnGameAndNothingGoIn) {
    const std::string own = GetGameCodeIPhone();
    EXPECT_EQ(Build("game=PROMOTEDGAME&to=TOGAME&ctg=PUSHCTG", "", ""),
              "game=" + own + "&to=" + own + "&ctg=");
    std::string simple;
    // GAME_REVIEW must survive: it contains GAME, which is no placeholder by itself.
    nativeBuildPromoURLSimple(simple, "t=review&game=TOGAME&ctg=GAME_REVIEW");
    EXPECT_EQ(simple, "t=review&game=" + own + "&ctg=GAME_REVIEW");
    EXPECT_EQ(Build("https://example.test/plain?x=1", "PUSH", "XYZ"), "https://example.test/plain?x=1");
}

TEST_F(PromotionLinkTest, APadNamesItsOwnGameCodeAndALocaleWithoutCountryNone) {
    platform::DeviceFacts pad;
    pad.interfaceIdiom = 1;
    platform::setDeviceFacts(pad);
    // This changes the locale after launch, so the country must be looked up when the link is
    // built. The C locale names no country, which leaves nothing between the two bars.
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(Build("FROMGAME|COUNTRY|", "", ""), GetGameCodeIPad() + "||");
}

} // namespace
