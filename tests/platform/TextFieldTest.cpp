/*
 * Drives text fields the way a user would, through free functions that type, replace, delete and
 * press return on the current first responder. Each edit goes to the field's delegate first, and
 * an allowed one changes the text and posts a notification, which the fixture counts. The
 * responder, the keyboard and the device's orientation are shared by the process, so tests put
 * back what they change. The notification center and the UTF-16 conversions are also tested on
 * their own.
 */
#include "platform/ui/TextField.h"
#include "platform/app/NotificationCenter.h"
#include "platform/motion/Motion.h"
#include "platform/ui/Utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the edits it is asked about and allows those the test allows.
class RecordingDelegate : public platform::TextFieldDelegate {
public:
    bool shouldChangeCharacters(platform::TextField&, size_t location, size_t length,
                                const std::string& replacement) override {
        // Kept as "location,length,replacement" and recorded before the verdict, so refused edits
        // are listed too. A deletion ends in a bare comma, as in "2,2,".
        edits.push_back(std::to_string(location) + "," + std::to_string(length) + "," + replacement);
        return allow;
    }
    bool shouldReturn(platform::TextField&) override {
        ++returns;
        return true;
    }
    std::vector<std::string> edits;
    bool allow = true;
    int returns = 0;
};

// Puts one field in a view and listens for its changes and for the keyboard hiding. The observers
// capture the fixture while the center outlives it, so they must be removed before the fixture
// goes.
class TextFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        field_.setDelegate(&delegate_);
        field_.addToView();
        center().addObserver(this, platform::kTextFieldTextDidChange, &field_,
                             [this](const platform::Notification&) { ++changes_; });
        center().addObserver(this, platform::kKeyboardWillHide, nullptr,
                             [this](const platform::Notification&) { ++hides_; });
    }
    void TearDown() override {
        center().removeObserver(this, platform::kTextFieldTextDidChange, &field_);
        center().removeObserver(this, platform::kKeyboardWillHide, nullptr);
        field_.removeFromView();
    }
    static platform::NotificationCenter& center() { return platform::NotificationCenter::defaultCenter(); }

    platform::TextField field_{{0, 0, 90, 31}};
    RecordingDelegate delegate_;
    int changes_ = 0;
    int hides_ = 0;
};

TEST_F(TextFieldTest, OnlyTheFirstResponderInAViewTakesTheKeyboard) {
    // This field is never added to a view, so it is refused, and typing finds no responder to go
    // to.
    platform::TextField loose({0, 0, 10, 10});
    EXPECT_FALSE(loose.becomeFirstResponder());
    EXPECT_FALSE(platform::typeText("a"));
    ASSERT_TRUE(field_.becomeFirstResponder());
    EXPECT_EQ(platform::firstResponder(), &field_);
    EXPECT_TRUE(platform::isKeyboardShown());
    EXPECT_TRUE(platform::typeText("a"));
    EXPECT_TRUE(platform::pressReturn());
    EXPECT_EQ(delegate_.returns, 1);
    field_.resignFirstResponder();
    EXPECT_FALSE(platform::isKeyboardShown());
    EXPECT_EQ(hides_, 1);
    field_.resignFirstResponder(); // not the responder any more: the keyboard is already down
    EXPECT_EQ(hides_, 1);
}

TEST_F(TextFieldTest, EditsAskTheDelegateInUtf16UnitsAndPostAChangeWhenAllowed) {
    // Two UTF-16 units in three bytes. The character typed next takes four bytes but two units, a
    // surrogate pair, so the length becomes 4 and the delegate is asked about location 2.
    field_.setText("h\xC3\xA9");
    ASSERT_TRUE(field_.becomeFirstResponder());
    EXPECT_TRUE(platform::typeText("\xF0\x9D\x84\x9E"));
    EXPECT_EQ(field_.length(), 4u);
    EXPECT_TRUE(platform::replaceText(0, 1, "H"));
    // Deletes a whole character, not one unit: from length 4 it asks for location 2, length 2.
    // Half a surrogate pair would be left otherwise.
    EXPECT_TRUE(platform::deleteBackward());
    EXPECT_EQ(field_.text(), "H\xC3\xA9");
    EXPECT_EQ(delegate_.edits, (std::vector<std::string>{"2,0,\xF0\x9D\x84\x9E", "0,1,H", "2,2,"}));
    // Typing, replacing and deleting make three; setText above posted none.
    EXPECT_EQ(changes_, 3);

    delegate_.allow = false;
    EXPECT_FALSE(platform::typeText("x"));
    EXPECT_FALSE(platform::replaceText(2, 5, "")); // beyond the text: not even asked
    // The three allowed edits and the refused "x".
    EXPECT_EQ(delegate_.edits.size(), 4u);
    EXPECT_EQ(changes_, 3);
    EXPECT_EQ(field_.text(), "H\xC3\xA9");
}

TEST_F(TextFieldTest, HidingTheKeyboardKeepsTheResponderAndTurningTheDeviceIsPosted) {
    int turns = 0;
    center().addObserver(&turns, platform::kDeviceOrientationDidChange, nullptr,
                         [&turns](const platform::Notification&) { ++turns; });
    ASSERT_TRUE(field_.becomeFirstResponder());
    platform::hideKeyboard();
    EXPECT_EQ(hides_, 1);
    EXPECT_TRUE(field_.isFirstResponder());
    // Being first responder is not enough to type; the keyboard has to be up as well.
    EXPECT_FALSE(platform::typeText("a"));
    platform::turnDevice(4);
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(platform::deviceOrientation(), 4);
    center().removeObserver(&turns, platform::kDeviceOrientationDidChange, nullptr);
    // The orientation outlasts this test, so it is set back for those that follow.
    platform::setDeviceOrientation(0);
}

TEST(NotificationCenterTest, ObserversHearTheirSenderOrAnyAndMayLeaveWhileHearing) {
    platform::NotificationCenter center;
    // Only the addresses of these matter: they serve as the identities of observers and senders,
    // and their values are not read.
    int a = 0, b = 0, tag = 0;
    const int senderA = 1, senderB = 2;
    std::vector<std::string> heard;
    center.addObserver(&a, "N", &senderA, [&](const platform::Notification&) {
        heard.push_back("a");
        center.removeObserver(&b, "N", nullptr); // the next one leaves before its turn
    });
    center.addObserver(&b, "N", nullptr, [&](const platform::Notification&) { heard.push_back("b"); });
    center.addObserver(&tag, "N", nullptr, [&](const platform::Notification& n) {
        heard.push_back(n.sender == &senderB ? "any from B" : "any");
    });
    // The first observer listens to senderA only, so it stays silent and its removal of b does not
    // happen yet.
    center.post("N", &senderB);
    EXPECT_EQ(heard, (std::vector<std::string>{"b", "any from B"}));
    heard.clear();
    // Now the first observer runs and removes b in the middle of this post. b must be skipped at
    // once, while the observer behind it still gets its turn.
    center.post("N", &senderA);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "any"}));
    center.post("Other", &senderA);
    EXPECT_EQ(heard.size(), 2u);
    // The first observer and the last remain; b is gone for good.
    EXPECT_EQ(center.observerCount(), 2u);
}

TEST(Utf16Test, TextsConvertBothWaysAndBadBytesBecomeReplacementCharacters) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // Characters of one to four UTF-8 bytes; the last becomes a surrogate pair in UTF-16.
    const Case cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"\xC3\xA9", u"\u00E9"},
        {"\xE3\x83\xA2", u"\u30E2"},
        {"\xF0\x9D\x84\x9E", u"\U0001D11E"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(platform::utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
    }
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(platform::utf8ToUtf16("a\x80"
                                    "b"),
              u"a\uFFFDb");                                        // stray continuation byte
    EXPECT_EQ(platform::utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD"); // overlong
    // Each bad byte gets its own replacement character, so the two bytes of an unfinished
    // three-byte sequence give two, not one.
    EXPECT_EQ(platform::utf8ToUtf16("\xE3\x83"), u"\uFFFD\uFFFD"); // cut short
    // The x after the surrogate is no partner for it and must survive the replacement.
    EXPECT_EQ(platform::utf16ToUtf8(u"\xD834x"), "\xEF\xBF\xBDx"); // lone high surrogate
}

} // namespace
