/*
 * Drives the editing of a monster's name from the native calls through the root view controller's
 * hidden text field to the HUD. The fixture launches a delegate, makes its window and counts the
 * notification observers before an edit begins. Tests then type, delete, paste, hide the keyboard
 * or turn the device through the platform functions and compare the field with the HUD text.
 * Ending the edit must remove both the field and the observers it added.
 */
#include "support/game/ContractHud.h"
#include "support/game/GameDoubles.h"

#include "game/ui/hud/MonsterRename.h"
#include "platform/app/NotificationCenter.h"
#include "platform/apple/FablemoorVC.h"
#include "platform/apple/GameDelegate.h"
#include "platform/apple/NativeBridges.h"
#include "platform/motion/Motion.h"
#include "platform/ui/TextField.h"
#include "support/AppFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using gametest::TestGame;

constexpr const char* kRenameField = "monster_info.customizeName.tf_name";
constexpr const char* kRenameClip = "monster_info.customizeName";

// The root view controller of a launched shell and the HUD of the game.
class RootViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_ = new TestGame();
        // The HUD is in place before the launch, since the tests read edited text back from it.
        game_->hud = contractHud_.Make();
        game_->GetOptions().languageIndex = LANGUAGE_ENGLISH;
        delegate_ = std::make_unique<GameDelegate>(nullptr, std::vector<std::string>{});
        delegate_->didFinishLaunching();
        twf::CreationSettings settings;
        twf::PlatformInfo info;
        delegate_->initView(&settings, &info); // makes the window, whose root the controller becomes
        // Counted last, after launch and window creation, so that a later difference comes from
        // the edit alone.
        observersBefore_ = platform::NotificationCenter::defaultCenter().observerCount();
    }
    void TearDown() override {
        delegate_.reset();
        game_->destroy();
        // Turning the device changes state outside the fixture, which would otherwise reach the
        // next test.
        platform::setDeviceOrientation(0);
    }

    gametest::ContractHud contractHud_; // outlives the Game's HUD

    FablemoorVC& Controller() { return *delegate_->rootViewController(); }
    std::string HudText() const { return game_->hud->GetFieldText(kRenameField); }

    // Types the character until the field refuses it; answers how many went in.
    static int TypeUntilRefused(const std::string& character) {
        int typed = 0;
        // The cap of 20 ends the loop if the field accepts everything; the count then fails the
        // caller's comparison.
        while (typed < 20 && platform::typeText(character))
            ++typed;
        return typed;
    }

    testsupport::AppEnvironment environment_;
    TestGame* game_ = nullptr;
    std::unique_ptr<GameDelegate> delegate_;
    size_t observersBefore_ = 0;
};

TEST_F(RootViewControllerTest, TheControllerIsTheWindowsRootAndShowsTheMainView) {
    ASSERT_NE(delegate_->rootViewController(), nullptr);
    EXPECT_EQ(Controller().view(), delegate_->getView());
    EXPECT_EQ(Controller().m_monsterNameTF(), nullptr);
}

TEST_F(RootViewControllerTest, StartingOpensAHiddenFieldWithTheNameAndTheKeyboard) {
    nativeStartEditingMonsterName("Bob");
    platform::TextField* field = Controller().m_monsterNameTF();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "Bob");
    EXPECT_TRUE(field->isHidden());
    EXPECT_FALSE(field->autocorrection());
    EXPECT_FLOAT_EQ(field->frame().width, 90);
    EXPECT_FLOAT_EQ(field->frame().height, 31);
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(platform::isKeyboardShown());
    // An open edit holds three observers, and ending it must give back exactly those, or repeated
    // edits would pile them up.
    EXPECT_EQ(platform::NotificationCenter::defaultCenter().observerCount(), observersBefore_ + 3);

    nativeEndEditingMonsterName();
    EXPECT_EQ(Controller().m_monsterNameTF(), nullptr);
    EXPECT_FALSE(platform::isKeyboardShown());
    EXPECT_EQ(platform::NotificationCenter::defaultCenter().observerCount(), observersBefore_);
}

TEST_F(RootViewControllerTest, NamesTakeNineUnitsInJapaneseKoreanAndChineseAndTenOtherwise) {
    for (int32_t language = 0; language < LANGUAGE_COUNT; ++language) {
        game_->GetOptions().languageIndex = language;
        const int limit = language == 6 || language == 8 || language == 9 ? 9 : 10;
        // The edit is opened anew for each language, after the option is set, so that it works
        // with that language's limit.
        nativeStartEditingMonsterName("");
        EXPECT_EQ(TypeUntilRefused("a"), limit) << language;
        EXPECT_EQ(HudText(), std::string(size_t(limit), 'a')) << language;
        nativeEndEditingMonsterName();
    }
    EXPECT_EQ(GetMaxMonsterNameLength(12), 10);
}

TEST_F(RootViewControllerTest, UnitsAreUtf16SoACharacterBeyondTheBasicPlaneCountsTwice) {
    nativeStartEditingMonsterName("");
    const std::string clef = "\xF0\x9D\x84\x9E"; // U+1D11E, a surrogate pair
    // Five clefs of two units each fill the limit of 10. Deleting one leaves 8 units, the accented
    // letter makes 9 and x makes 10, so y no longer fits.
    EXPECT_EQ(TypeUntilRefused(clef), 5);
    EXPECT_TRUE(platform::deleteBackward()); // the pair goes whole
    EXPECT_EQ(Controller().m_monsterNameTF()->length(), 8u);
    EXPECT_TRUE(platform::typeText("\xC3\xA9")); // one unit
    EXPECT_TRUE(platform::typeText("x"));
    EXPECT_FALSE(platform::typeText("y"));
}

TEST_F(RootViewControllerTest, ReplacingCountsOnlyTheGrowthAndATooLongPasteIsRefusedWhole) {
    nativeStartEditingMonsterName("abcdefghij"); // at the limit of 10
    // Position 2, length 3: cde gives way to XYZ, and 10 - 3 + 3 is still 10.
    EXPECT_TRUE(platform::replaceText(2, 3, "XYZ"));
    EXPECT_EQ(HudText(), "abXYZfghij");
    // Here 10 - 1 + 2 would be 11. The replacement is refused as a whole, so not even its first
    // character goes in.
    EXPECT_FALSE(platform::replaceText(0, 1, "12"));
    EXPECT_EQ(Controller().m_monsterNameTF()->text(), "abXYZfghij");
    EXPECT_TRUE(platform::deleteBackward());
    EXPECT_TRUE(platform::replaceText(0, 0, "1"));
    EXPECT_EQ(HudText(), "1abXYZfghi");
}

TEST_F(RootViewControllerTest, ANameAboveTheLimitCanStillBeShortened) {
    // The starting name has 12 units and is taken uncut. Deleting gives 11, still above 10, yet it
    // must be allowed; adding a character is refused.
    nativeStartEditingMonsterName("abcdefghijkl");
    EXPECT_TRUE(platform::deleteBackward());
    EXPECT_EQ(HudText(), "abcdefghijk");
    EXPECT_FALSE(platform::typeText("z"));
}

TEST_F(RootViewControllerTest, ReturnConfirmsTheNameAndClosesTheEdit) {
    nativeStartEditingMonsterName("Bo");
    ASSERT_TRUE(platform::typeText("b"));
    EXPECT_EQ(HudText(), "Bob");
    // Return does more than close the keyboard: it ends the edit, hides the rename clip and leaves
    // the confirmed name in GetRenameText.
    EXPECT_TRUE(platform::pressReturn());
    EXPECT_EQ(Controller().m_monsterNameTF(), nullptr);
    EXPECT_FALSE(platform::isKeyboardShown());
    EXPECT_FALSE(game_->hud->IsClipVisible(kRenameClip));
    EXPECT_EQ(GetRenameText(), "Bob");
    EXPECT_EQ(platform::NotificationCenter::defaultCenter().observerCount(), observersBefore_);
}

TEST_F(RootViewControllerTest, HidingTheKeyboardLetsTheFieldGoButKeepsTheEditOpen) {
    nativeStartEditingMonsterName("Bob");
    platform::hideKeyboard();
    platform::TextField* field = Controller().m_monsterNameTF();
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->isFirstResponder());
    // Typing goes to the first responder, and the field has given that up. It still exists with
    // its three observers, so the edit can be resumed.
    EXPECT_FALSE(platform::typeText("x"));
    EXPECT_EQ(platform::NotificationCenter::defaultCenter().observerCount(), observersBefore_ + 3);
}

TEST_F(RootViewControllerTest, TurningTheDeviceBringsTheKeyboardBackAndTheEditGoesOn) {
    nativeStartEditingMonsterName("Bob");
    // Unlike hiding the keyboard, turning must leave the field as first responder, so that the
    // next character still reaches the HUD.
    platform::turnDevice(3);
    platform::TextField* field = Controller().m_monsterNameTF();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(platform::isKeyboardShown());
    EXPECT_TRUE(platform::typeText("x"));
    EXPECT_EQ(HudText(), "Bobx");
}

} // namespace
