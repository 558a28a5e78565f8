/*
 * Tests the invitation mail screen from opening to sending: recipients are picked from a scripted
 * address book or typed, become tokens on a strip, and are posted to the address the invitation
 * page came from. OpenInvitation has to run before the screen is used, because sending the mail
 * action is what brings the screen up and its page supplies the subject. The recipients live in
 * the screen and outlast a failed send, while a delivered one clears them. The address book, the
 * character width and the alerts are global, so they are set and reset around each test.
 */
#include "online/twlive/native/PortalMailScreen.h"
#include "NativePortalFixture.h"
#include "online/twlive/native/ContactNames.h"
#include "online/twlive/native/PortalContactsPicker.h"
#include "online/twlive/native/PortalSocialScreens.h"
#include "platform/addressbook/AddressBook.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TextMetrics.h"

namespace portaltest {
namespace {

// The same path serves the page by GET and takes the invitation by POST, so counts of requests
// must name the method.
constexpr char kInvitePath[] = "/twlive/friends/show-invite-email";

// A null name leaves the field unset, and the display name treats the two missing names
// differently.
platform::AddressBookPerson Person(const char* first, const char* last,
                                   std::vector<std::optional<std::string>> mails) {
    platform::AddressBookPerson person;
    if (first) person.firstName = first;
    if (last) person.lastName = last;
    person.emails = std::move(mails);
    return person;
}

class PortalMailScreenTest : public NativePortalTest {
protected:
    void SetUp() override {
        NativePortalTest::SetUp();
        // With a fixed width the tokens' sizes do not depend on a font: 8 letters measure 80, and
        // their token is 100 wide.
        platform::setFixedCharacterWidth(10);
        platform::AddressBookScript book;
        // Zoe stands before Ann, and Bob and the empty entry have no address, so the tests can see
        // both the sorting and the filtering.
        book.people =
            platform::AddressBookPeople{Person("Zoe", "Adams", {"zoe@x.org"}), Person("Bob", nullptr, {}),
                                        Person("Ann", "Lee", {"x", "y"}), std::nullopt};
        platform::scriptAddressBook(book);
        Serve("POST", "/twlive/", Page("Home"));
        Serve("GET", kInvitePath, Page("Invite", {{"sSubject", "\"Come and play\""}}));
        Open(Phone());
        Phone().setSocialActions(&Social());
    }
    void TearDown() override {
        // The width is global and would otherwise change text measurement in later tests.
        platform::setFixedCharacterWidth(std::nullopt);
        platform::resetAddressBook();
        NativePortalTest::TearDown();
    }
    static twlive::PortalSocialScreens& Social() {
        return twliveViewController::sharedSingleton()->socialScreens();
    }
    // The pointer is dereferenced without a check, so a test calls OpenInvitation first.
    twlive::PortalMailScreen& Screen() { return *Social().mailScreen(); }
    void OpenInvitation() {
        Social().sendMail(1, "1", Address(kInvitePath));
        // The subject comes from the page's variables, so the page has to be loaded before a test
        // looks at the screen.
        ASSERT_TRUE(RunUntil([&] { return !Screen().page().isLoading(); }));
    }
    // Picks Ann Lee in the contacts picker and types the address "t", ended by a comma.
    void PickAnnAndTypeT(bool endWithComma) {
        Screen().showPicker();
        ASSERT_NE(Screen().picker(), nullptr);
        EXPECT_EQ(Screen().title().text(), "Choose mail");
        platform::TableView& table = Screen().picker()->table();
        ASSERT_EQ(table.rows(0), 1u); // under A: Ann Lee; Bob has no address
        ASSERT_EQ(table.cell({0, 0}).textLabel().text(), "Ann Lee");
        ASSERT_TRUE(table.selectRow({0, 0}));
        Screen().doneSelectMail();
        EXPECT_EQ(Screen().picker(), nullptr);
        EXPECT_EQ(Screen().title().text(), "New message");
        // This gives the edit field the keyboard, which the typed text below needs.
        Screen().startAddMail();
        ASSERT_TRUE(platform::typeText("t"));
        if (endWithComma) {
            // The field refuses the comma, hence false, and takes it as the end of the address.
            EXPECT_FALSE(platform::typeText(","));
        }
    }
};

TEST_F(PortalMailScreenTest, TheScreenShowsTheInvitationPageAndItsSubject) {
    OpenInvitation();
    EXPECT_EQ(Screen().view().superview(), Phone().subScreenContainer());
    ASSERT_FALSE(Phone().subScreenContainer()->transitions().empty());
    EXPECT_EQ(Phone().subScreenContainer()->transitions().back().key, "sendmail");
    EXPECT_EQ(Screen().subject().text(), "Come and play");
    EXPECT_EQ(Requests("GET", kInvitePath), 1u);
}

TEST_F(PortalMailScreenTest, PickedAndTypedRecipientsAreSentAddressesFirstThenNames) {
    OpenInvitation();
    PickAnnAndTypeT(true);
    ASSERT_EQ(Screen().tokens().size(), 2u);
    EXPECT_EQ(Screen().tokens()[1]->name.text(), "t"); // the comma ended the address and is not in it
    EXPECT_FALSE(Screen().editField().isInView());
    Serve("POST", kInvitePath, "ok");
    // Ann has the addresses "x" and "y" but only "x" is sent. A typed address serves as its own
    // name, which is why "t" appears in both halves of the body.
    Screen().doneSendMail();
    EXPECT_EQ(Screen().view().superview(), nullptr); // the screen leaves at once
    ASSERT_TRUE(RunUntil([&] { return Requests("POST", kInvitePath) == 1; }));
    // The first request to this path is the GET that opened the page, so the post is read from the
    // end of the list.
    EXPECT_EQ(RequestTo(kInvitePath + std::string()).method, "GET");
    EXPECT_EQ(server().Requests().back().body, "&email[]=x&email[]=t&name[]=Ann%20Lee&name[]=t");
    // Advances the test's clock by one second in steps of 0.05, so that an alert about a failed
    // send would have had time to appear.
    RunFor(1);
    EXPECT_TRUE(platform::shownAlerts().empty());
}

// No comma ends the address here, so sending itself must commit the text that is still in the
// field.
TEST_F(PortalMailScreenTest, SendWhileTypingSendsTheTypedAddress) {
    OpenInvitation();
    PickAnnAndTypeT(false);
    EXPECT_TRUE(Screen().editField().isInView());
    Serve("POST", kInvitePath, "ok");
    Screen().doneSendMail();
    ASSERT_TRUE(RunUntil([&] { return Requests("POST", kInvitePath) == 1; }));
    EXPECT_EQ(server().Requests().back().body, "&email[]=x&email[]=t&name[]=Ann%20Lee&name[]=t");
}

TEST_F(PortalMailScreenTest, ATapOnTheStripStartsAnAddressAndADragOnlyScrolls) {
    OpenInvitation();
    // The argument tells whether the finger dragged, and the result whether the touch was taken as
    // a tap.
    EXPECT_FALSE(Screen().recipientsStrip().touchEnded(true));
    EXPECT_FALSE(Screen().editField().isInView());
    EXPECT_TRUE(Screen().recipientsStrip().touchEnded(false));
    EXPECT_TRUE(Screen().editField().isFirstResponder());
    ASSERT_TRUE(platform::typeText("a@b"));
    // A second tap commits the first address and starts another.
    EXPECT_TRUE(Screen().recipientsStrip().touchEnded(false));
    ASSERT_EQ(Screen().recipients().size(), 1u);
    EXPECT_EQ(Screen().recipients()[0].emails, (std::vector<std::optional<std::string>>{"a@b"}));
    EXPECT_TRUE(Screen().editField().isFirstResponder());
    EXPECT_EQ(Screen().editField().text(), "");
}

TEST_F(PortalMailScreenTest, TheEditedFieldCommitsAsARecordOfItsTextOnlyWhileItHasTheKeyboard) {
    OpenInvitation();
    // Without the keyboard the call does nothing, so no recipient appears.
    Screen().addEditedTextFild();
    EXPECT_TRUE(Screen().recipients().empty());
    Screen().startAddMail();
    ASSERT_TRUE(platform::typeText("ann@x"));
    Screen().addEditedTextFild();
    ASSERT_EQ(Screen().recipients().size(), 1u);
    // A typed text fills both names and the address, yet the token shows it once and not as "ann@x
    // ann@x".
    const twlive::PortalMailScreen::Recipient& ann = Screen().recipients()[0];
    EXPECT_EQ(ann.firstName, "ann@x");
    EXPECT_EQ(ann.lastName, "ann@x");
    EXPECT_EQ(ann.emails, (std::vector<std::optional<std::string>>{"ann@x"}));
    ASSERT_EQ(Screen().tokens().size(), 1u);
    EXPECT_EQ(Screen().tokens()[0]->name.text(), "ann@x");
    EXPECT_FALSE(Screen().editField().isFirstResponder());
    EXPECT_FALSE(Screen().editField().isInView());
    Screen().startAddMail();
    Screen().addEditedTextFild(); // an empty field makes no recipient
    EXPECT_EQ(Screen().recipients().size(), 1u);
}

TEST_F(PortalMailScreenTest, NoRecipientAlertsAndSendsNothing) {
    OpenInvitation();
    Screen().doneSendMail();
    ASSERT_EQ(platform::shownAlerts().size(), 1u);
    EXPECT_EQ(platform::shownAlerts().front()->message(), "Please select at least one recipient");
    // Without a recipient the screen stays open, unlike after a send, so the user can still add
    // one.
    EXPECT_EQ(Screen().view().superview(), Phone().subScreenContainer());
    RunFor(1);
    EXPECT_EQ(Requests("POST", kInvitePath), 0u);
}

TEST_F(PortalMailScreenTest, AFailedSendAlertsAndTheNextOpeningShowsTheRecipients) {
    OpenInvitation();
    PickAnnAndTypeT(true);
    server().Route("POST", kInvitePath, testsupport::HttpReply::With(500, "down"));
    Screen().doneSendMail();
    ASSERT_TRUE(RunUntil([&] { return !platform::shownAlerts().empty(); }));
    EXPECT_EQ(platform::shownAlerts().front()->message(), twlive::portalLanguage(0).noConnection);
    // The screen had already left when the send failed, so the kept recipients are seen only by
    // opening it again.
    OpenInvitation();
    ASSERT_EQ(Screen().recipients().size(), 2u);
    EXPECT_EQ(Screen().tokens()[0]->name.text(), "Ann Lee");
    EXPECT_EQ(Screen().tokens()[1]->name.text(), "t");
    // Delivered now, the next opening is empty again.
    Serve("POST", kInvitePath, "ok");
    Screen().doneSendMail();
    // The count is 2 because the failed post was counted too. It shows only that the request
    // arrived, so the loop runs on for a second to let the delivery be handled before the screen
    // opens again.
    ASSERT_TRUE(RunUntil([&] { return Requests("POST", kInvitePath) == 2; }));
    RunFor(1);
    OpenInvitation();
    EXPECT_TRUE(Screen().recipients().empty());
}

TEST_F(PortalMailScreenTest, TokensWrapAndATappedTokenGoes) {
    OpenInvitation();
    // Names of 8 letters make tokens 100 wide: 40, 145, then 250 + 100 > 294 wraps.
    std::vector<twlive::PortalMailScreen::Recipient> picked;
    for (const char* name : {"Annabell", "Benjamin", "Clemente"})
        picked.push_back(Person(nullptr, name, {"a@b"}));
    // Each token starts 5 after the one before: 40 + 100 + 5 = 145, then 145 + 100 + 5 = 250. The
    // third would end at 350, beyond 294, so it starts a second row at x 8, 30 below the first.
    Screen().addSelectedMails(picked);
    const auto& tokens = Screen().tokens();
    EXPECT_EQ(tokens[0]->pill.frame(), (platform::Rect{40, 6, 100, 25}));
    EXPECT_EQ(tokens[1]->pill.frame().x, 145);
    EXPECT_EQ(tokens[2]->pill.frame().x, 8);
    EXPECT_EQ(tokens[2]->pill.frame().y, 36);
    EXPECT_TRUE(Screen().recipientsStrip().isScrollEnabled());
    EXPECT_EQ(Screen().recipientsStrip().frame().height, 65);
    // A tap removes the recipient together with its token, and the rest is laid out again:
    // Clemente moves up from the second row to the first.
    tokens[1]->pill.sendActionsForTouchUpInside();
    ASSERT_EQ(Screen().recipients().size(), 2u);
    EXPECT_EQ(*Screen().recipients()[1].lastName, "Clemente");
    EXPECT_EQ(Screen().tokens()[1]->pill.frame().y, 6);
}

TEST_F(PortalMailScreenTest, ThePickerOffersThePeopleWithAnAddressByName) {
    // The list is built from the address book alone, so it needs no open screen.
    const std::vector<twlive::PortalMailScreen::Recipient> people =
        twlive::PortalMailScreen::getPeopleWithMail();
    ASSERT_EQ(people.size(), 2u);
    EXPECT_EQ(twlive::contactDisplayName(people[0]), "Ann Lee");
    EXPECT_EQ(twlive::contactDisplayName(people[1]), "Zoe Adams");
    OpenInvitation();
    Screen().showPicker();
    Screen().cancelSelectMail(); // takes nobody over
    EXPECT_TRUE(Screen().recipients().empty());
}

TEST_F(PortalMailScreenTest, DisplayNamesAndTheirOrder) {
    // The first name is always followed by a space, which stays when the last name is missing. A
    // missing first name leaves no space in front.
    EXPECT_EQ(twlive::contactDisplayName(Person("Ann", nullptr, {})), "Ann ");
    EXPECT_EQ(twlive::contactDisplayName(Person(nullptr, "Lee", {})), "Lee");
    EXPECT_EQ(twlive::contactDisplayName(Person(nullptr, nullptr, {})), "No Name");
    // Case is ignored: by character code "ann" would come after "Bob", since 'a' is 97 and 'B' is
    // 66.
    EXPECT_LT(twlive::compareContactNames(Person("ann", nullptr, {}), Person("Bob", nullptr, {})), 0);
    EXPECT_GT(twlive::compareContactNames(Person(nullptr, nullptr, {}), Person("Mia", nullptr, {})), 0);
}

} // namespace
} // namespace portaltest
