/*
 * Runs the e-mail and phone number phonebooks through the facade, over a scripted address book and
 * scripted composers. Addresses and numbers serve as friend ids, and names are made from the
 * people who hold them. A message needs its steps in order: send, an update to start it, the main
 * thread's turn to show the composer, then finish() on the composer to end the request. While a
 * composer is up it has a window of its own, so the tests also check that the key window and the
 * status bar come back as they were.
 */
#include "SocialFixture.h"

#include "online/tw_social_lib/src/EmailPhonebook/EmailPhonebookiOSTWSocialLib.h"
#include "online/tw_social_lib/src/NumberPhonebook/NumberPhonebookiOSTWSocialLib.h"
#include "platform/addressbook/AddressBook.h"
#include "platform/messageui/Composers.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::AddressBookPerson;
using socialtest::SocialTest;

// A missing name part or address is nullopt, as an address book may hold such gaps; the tests use
// it to see that they are passed over.
AddressBookPerson Mail(std::optional<std::string> first, std::optional<std::string> last,
                       std::vector<std::optional<std::string>> emails) {
    AddressBookPerson person;
    person.firstName = std::move(first);
    person.lastName = std::move(last);
    person.emails = std::move(emails);
    return person;
}

AddressBookPerson Phone(std::optional<std::string> first, std::vector<std::optional<std::string>> phones) {
    AddressBookPerson person;
    person.firstName = std::move(first);
    person.phones = std::move(phones);
    return person;
}

class PhonebookTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        // Made the key window, so that a test can see it lose that standing to a composer and get
        // it back. Its frame is also what the composer's view is compared with.
        mainWindow_ = std::make_unique<platform::Window>(platform::Rect{0, 0, 320, 480});
        mainWindow_->makeKeyAndVisible();
    }
    void TearDown() override {
        // The window goes before the base fixture is taken down, the reverse of the order in
        // SetUp().
        mainWindow_.reset();
        SocialTest::TearDown();
    }
    // A nullopt entry takes a place in the list without giving a person.
    void SetPeople(const std::vector<std::optional<AddressBookPerson>>& people) {
        platform::AddressBookScript script;
        script.people = people;
        platform::scriptAddressBook(script);
    }
    ClientSNSInterface& Start() { return FacadeWith({"EmailPhonebook", "NumberPhonebook"}); }
    // The friends of a network through the facade, with their names.
    std::map<std::string, std::string> FriendNames(int network) {
        // Two requests in a row: the first lists the ids and the second asks for the names of
        // those ids. Each is removed after its result is copied out, so that the following one
        // becomes current.
        Facade().getPlatformFriends(network);
        // EXPECT and not ASSERT, since ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_TRUE(UpdateUntilFinished());
        const std::vector<std::string> ids = Facade().retrieveResultStringList();
        Facade().removeCurrentRequest();
        Facade().getUserNames(network, ids);
        EXPECT_TRUE(UpdateUntilFinished());
        std::map<std::string, std::string> names = Facade().retrieveResultStringMap();
        Facade().removeCurrentRequest();
        return names;
    }
    // Null while no composer is shown, which the tests use to check both that it is not up yet and
    // that it is gone again.
    platform::ViewController* Composer(PhonebookTWSocialLib* bridge) { return bridge->modalViewController(); }

    std::unique_ptr<platform::Window> mainWindow_;
};

TEST_F(PhonebookTest, AlikeNamesAreNumberedInDeliveryOrder) {
    // The second N cannot become N(2), because a person already bears that name, so it gets N(3)
    // and the next N(4). The addresses are not in sorted order: numbered by address, a@x would be
    // plain N instead of c@x.
    SetPeople({Mail("N", std::nullopt, {"c@x"}), Mail("N(2)", std::nullopt, {"z@x"}),
               Mail("N", std::nullopt, {"a@x"}), std::nullopt, Mail("N", std::nullopt, {"b@x"})});
    Start();
    EXPECT_EQ(FriendNames(CLIENT_SNS_EMAIL_PHONEBOOK),
              (std::map<std::string, std::string>{
                  {"c@x", "N"}, {"z@x", "N(2)"}, {"a@x", "N(3)"}, {"b@x", "N(4)"}}));
}

TEST_F(PhonebookTest, ThreeAlikeNamesAreNThenNTwoThenNThree) {
    // Without a clash the first keeps its plain name and numbering starts at 2.
    SetPeople({Mail("N", std::nullopt, {"1@x"}), Mail("N", std::nullopt, {"2@x"}),
               Mail("N", std::nullopt, {"3@x"})});
    Start();
    EXPECT_EQ(FriendNames(CLIENT_SNS_EMAIL_PHONEBOOK),
              (std::map<std::string, std::string>{{"1@x", "N"}, {"2@x", "N(2)"}, {"3@x", "N(3)"}}));
}

TEST_F(PhonebookTest, AddressesAreListedOnceInByteOrderUnderTheirNames) {
    // Covers an entry without an at sign, a missing one, two addresses differing in case alone,
    // people with half a name or none, and b@x held by two people. The later holder names b@x in
    // the end.
    SetPeople({Mail("Ann", "Lee", {"b@x", "no-at-sign", std::nullopt, "B@x"}),
               Mail(std::nullopt, "Moe", {"a@x"}), Mail(std::nullopt, std::nullopt, {"m@x", "n@x"}),
               Mail("Only", std::nullopt, {"not an address"}), Mail("Ann", "Lee", {"b@x"})});
    Start();
    Facade().getPlatformFriends(CLIENT_SNS_EMAIL_PHONEBOOK);
    ASSERT_TRUE(UpdateUntilFinished());
    // Byte order puts capitals first, so B@x comes before a@x, and it is a different address from
    // b@x.
    EXPECT_EQ(Facade().retrieveResultStringList(),
              (std::vector<std::string>{"B@x", "a@x", "b@x", "m@x", "n@x"}));
    Facade().removeCurrentRequest();
    // Four ids give two records: q@x is unknown and left out, and the repeated a@x counts once.
    Facade().getUserData(CLIENT_SNS_EMAIL_PHONEBOOK, {"a@x", "m@x", "q@x", "a@x"}, false);
    ASSERT_TRUE(UpdateUntilFinished());
    const std::map<std::string, SNSUserData> records = Facade().retrieveResultUserDataMap();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records.at("a@x").m_fields, (SNSUserData::Fields{{"id", "a@x"}, {"name", "Moe"}}));
    // A person without any name goes by the address itself.
    EXPECT_EQ(records.at("m@x").m_fields.at("name"), "m@x");
    Facade().removeCurrentRequest();
    // "Only" took no name, the repeated "Ann Lee" became the second.
    EXPECT_EQ(FriendNames(CLIENT_SNS_EMAIL_PHONEBOOK).at("b@x"), "Ann Lee(2)");
}

TEST_F(PhonebookTest, FriendsFollowTheFilterMode) {
    SetPeople({Mail("A", std::nullopt, {"a@x", "b@x"})});
    Start();
    for (const auto& [mode, expected] : std::vector<std::pair<int, std::vector<std::string>>>{
             {0, {}}, {1, {"a@x", "b@x"}}, {5, {"a@x", "b@x"}}}) {
        // Built on the stack and given straight to the bridge, past the facade's queue. getFriends
        // must have finished it on return, as no update follows.
        SNSRequestState request(CLIENT_SNS_EMAIL_PHONEBOOK, &SNSWrapperBase::getFriends,
                                SNS_REQUEST_TYPE_FRIENDS, SNS_REQUEST_DATA_TYPE_STRING_LIST,
                                SNS_REQUEST_STATE_RUNNING);
        request.writeParamCount(2);
        request.writeIntParam(mode);
        // With no ids listed, mode 0 keeps nobody and mode 1 keeps everybody; 5, which is neither,
        // does not filter.
        request.writeStringListParam({});
        EmailPhonebookiOSTWSocialLib::instance()->getFriends(request);
        EXPECT_EQ(request.m_state, SNS_REQUEST_STATE_DONE);
        EXPECT_EQ(request.m_stringListResult, expected) << mode;
    }
}

TEST_F(PhonebookTest, AFailedReadFailsTheFriendsRequest) {
    Start();
    // Scripted after Start(), so the failure shows that a friends request reads the book anew and
    // does not answer from what was read at set-up.
    platform::AddressBookScript script;
    script.opens = false;
    platform::scriptAddressBook(script);
    Facade().getPlatformFriends(CLIENT_SNS_EMAIL_PHONEBOOK);
    ASSERT_TRUE(UpdateUntilFinished());
    EXPECT_EQ(Facade().getCurrentRequest()->m_state, SNS_REQUEST_STATE_ERROR);
    EXPECT_EQ(Facade().retrieveResultString(), "Email Phonebook iOS SNS Error: Phonebook didn't load!");
    Facade().removeCurrentRequest();
    script.opens = true;
    // The book opens, but there is no list of people at all, which is reported with another text
    // than a book that does not open.
    script.people.reset();
    platform::scriptAddressBook(script);
    Facade().getPlatformFriends(CLIENT_SNS_NUMBER_PHONEBOOK);
    ASSERT_TRUE(UpdateUntilFinished());
    EXPECT_EQ(Facade().getCurrentRequest()->m_state, SNS_REQUEST_STATE_ERROR);
    EXPECT_EQ(Facade().retrieveResultString(), "Number Phonebook iOS SNS Error: Phonebook seems empty!");
}

TEST_F(PhonebookTest, AFailedReadAtSetUpTouchesNoOtherNetworksRequest) {
    platform::AddressBookScript script;
    script.opens = false;
    platform::scriptAddressBook(script);
    WriteConfig(socialtest::iphoneConfig({"Test", "EmailPhonebook"}));
    Facade().initSNS(CLIENT_SNS_TEST);
    // Queued before the phonebook is set up, so the Test network's request is the current one when
    // the read fails. The phonebook has no request of its own then and must not fail this one.
    Facade().getName(CLIENT_SNS_TEST);
    Facade().initSNS(CLIENT_SNS_EMAIL_PHONEBOOK);
    // A failed read does not keep the network from counting as initialised.
    EXPECT_TRUE(Facade().isSNSInitialized(CLIENT_SNS_EMAIL_PHONEBOOK));
    ASSERT_TRUE(UpdateUntilFinished());
    EXPECT_EQ(Facade().getCurrentRequest()->m_state, SNS_REQUEST_STATE_DONE);
    EXPECT_EQ(Facade().retrieveResultString(), "TesterMan");
}

TEST_F(PhonebookTest, PhoneNumbersAreFriendsAsStored) {
    // Numbers are taken as typed: "555-1234" and "5551234" are two friends of the same name, and a
    // person without a name goes by the number. Cleaning happens when a message is sent.
    SetPeople({Phone("Al", {"555-1234", "5551234"}), Phone(std::nullopt, {"+1 555 0100"})});
    Start();
    EXPECT_EQ(FriendNames(CLIENT_SNS_NUMBER_PHONEBOOK),
              (std::map<std::string, std::string>{
                  {"+1 555 0100", "+1 555 0100"}, {"555-1234", "Al"}, {"5551234", "Al"}}));
}

TEST_F(PhonebookTest, AMailIsWrittenInTheComposerAndASavedDraftFails) {
    ClientSNSInterface& facade = Start();
    facade.sendMessageTo(CLIENT_SNS_EMAIL_PHONEBOOK, "<b>Come</b>", {"a@x", "b@x"}, "Island", true, 0);
    EXPECT_FALSE(facade.update());
    EmailPhonebookiOSTWSocialLib* mail = EmailPhonebookiOSTWSocialLib::instance();
    EXPECT_EQ(Composer(mail), nullptr); // shown in the run loop's turn
    RunMainThread();
    // The cast gives null both when no controller is up and when it is of another kind, so the
    // check below covers both.
    auto* composer = dynamic_cast<platform::MailComposeViewController*>(Composer(mail));
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(composer->body(), "<b>Come</b>");
    EXPECT_TRUE(composer->isHtml());
    EXPECT_EQ(composer->subject(), "Island");
    EXPECT_EQ(composer->recipients(), (std::vector<std::string>{"a@x", "b@x"}));
    EXPECT_EQ(composer->presentationStyle(), 0);
    // The second window is the composer's, and it holds the key standing while it is open.
    EXPECT_EQ(platform::windows().size(), 2u);
    EXPECT_FALSE(mainWindow_->isKeyWindow());
    EXPECT_EQ(mail->view().frame(), mainWindow_->frame());
    // A saved draft has no case of its own in the bridge, so it ends in the text for unhandled
    // results.
    composer->finish(platform::MailComposeViewController::Saved);
    ASSERT_TRUE(facade.update());
    EXPECT_EQ(facade.getCurrentRequest()->m_state, SNS_REQUEST_STATE_ERROR);
    EXPECT_EQ(facade.retrieveResultString(),
              "EmailPhonebook iOS SNS Error: UNHANDLED CASE FOR mailComposeController!\n");
    // Composer, window and key standing are settled without another turn of the main thread.
    EXPECT_EQ(Composer(mail), nullptr);
    EXPECT_TRUE(mainWindow_->isKeyWindow());
    EXPECT_EQ(platform::windows().size(), 1u);
    EXPECT_FALSE(platform::isStatusBarHidden());
}

TEST_F(PhonebookTest, MailResultsEndTheRequest) {
    const struct {
        int result;
        SNSRequestStateEnum state;
        const char* message;
    } cases[] = {{platform::MailComposeViewController::Sent, SNS_REQUEST_STATE_DONE, ""},
                 {platform::MailComposeViewController::Failed, SNS_REQUEST_STATE_ERROR,
                  "EmailPhonebook iOS SNS Error: Sending message Failed!\n"},
                 {platform::MailComposeViewController::Cancelled, SNS_REQUEST_STATE_ERROR,
                  "EmailPhonebook iOS SNS Error: User cancelled sending!\n"}};
    ClientSNSInterface& facade = Start();
    for (const auto& c : cases) {
        // No recipients are given, and the composer must still open, with an empty list.
        facade.sendMessageTo(CLIENT_SNS_EMAIL_PHONEBOOK, "hi", {}, "", false, 0);
        facade.update();
        RunMainThread();
        auto* composer = dynamic_cast<platform::MailComposeViewController*>(
            Composer(EmailPhonebookiOSTWSocialLib::instance()));
        ASSERT_NE(composer, nullptr);
        EXPECT_TRUE(composer->recipients().empty());
        composer->finish(c.result);
        ASSERT_TRUE(facade.update());
        EXPECT_EQ(facade.getCurrentRequest()->m_state, c.state);
        EXPECT_EQ(facade.retrieveResultString(), c.message);
        // Each pass needs an empty queue, or the next message would wait behind the finished one.
        facade.removeCurrentRequest();
    }
}

TEST_F(PhonebookTest, ADeviceThatCannotSendMailFailsAtOnce) {
    ClientSNSInterface& facade = Start();
    platform::ComposerScript script;
    script.canSendMail = false;
    // Scripted after Start(), so the device's ability to send must be looked up when a message is
    // sent and not kept from set-up.
    platform::scriptComposers(script);
    facade.sendMessageTo(CLIENT_SNS_EMAIL_PHONEBOOK, "hi", {"a@x"}, "", false, 0);
    ASSERT_TRUE(UpdateUntilFinished());
    // rfind with position 0 matches at the very start or not at all, which makes this a check of
    // the prefix; the rest of the text is left open.
    EXPECT_EQ(facade.retrieveResultString().rfind("EmailPhonebook iOS SNS Error: ", 0), 0u);
    EXPECT_TRUE(mainWindow_->isKeyWindow());
    EXPECT_EQ(platform::windows().size(), 1u);
}

TEST_F(PhonebookTest, ATextMessageReachesTheComposerWithCleanedNumbers) {
    ClientSNSInterface& facade = Start();
    platform::setStatusBarHidden(true, false);
    facade.sendMessageTo(CLIENT_SNS_NUMBER_PHONEBOOK, "Come over", {"(555) 123-4567", "+1 555 0100"},
                         "ignored", false, 0);
    facade.update();
    RunMainThread();
    NumberPhonebookiOSTWSocialLib* sms = NumberPhonebookiOSTWSocialLib::instance();
    auto* composer = dynamic_cast<platform::MessageComposeViewController*>(Composer(sms));
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(composer->body(), "Come over");
    // Spaces and parentheses are removed, hyphens and the leading plus stay: "(555) 123-4567"
    // becomes "555123-4567".
    EXPECT_EQ(composer->recipients(), (std::vector<std::string>{"555123-4567", "+15550100"}));
    EXPECT_FALSE(platform::isStatusBarHidden()); // shown for the composer
    EXPECT_TRUE(sms->wantsFullScreenLayout());
    composer->finish(platform::MessageComposeViewController::Cancelled);
    ASSERT_TRUE(facade.update());
    EXPECT_EQ(facade.retrieveResultString(), "NumberPhonebook iOS SNS Error: User cancelled sending!\n");
    EXPECT_TRUE(platform::isStatusBarHidden()); // as the game had it
    EXPECT_TRUE(mainWindow_->isKeyWindow());
    EXPECT_EQ(Composer(sms), nullptr);
}

TEST_F(PhonebookTest, TextMessageResultsAndAVisibleStatusBarLeftAlone) {
    const struct {
        int result;
        const char* message;
    } cases[] = {{platform::MessageComposeViewController::Sent, ""},
                 {platform::MessageComposeViewController::Failed,
                  "NumberPhonebook iOS SNS Error: Sending message Failed!\n"},
                 {9, "NumberPhonebook iOS SNS Error: UNHANDLED CASE FOR messageComposeViewController!\n"}};
    ClientSNSInterface& facade = Start();
    for (const auto& c : cases) {
        facade.sendMessageTo(CLIENT_SNS_NUMBER_PHONEBOOK, "hi", {"1"}, "", false, 0);
        facade.update();
        RunMainThread();
        auto* composer = dynamic_cast<platform::MessageComposeViewController*>(
            Composer(NumberPhonebookiOSTWSocialLib::instance()));
        ASSERT_NE(composer, nullptr);
        composer->finish(c.result);
        ASSERT_TRUE(facade.update());
        EXPECT_EQ(facade.retrieveResultString(), c.message);
        // The bar was visible before the message and must be so afterwards. Hiding it regardless
        // would pass the test above, where it was hidden, and fail here.
        EXPECT_FALSE(platform::isStatusBarHidden());
        facade.removeCurrentRequest();
    }
}

TEST_F(PhonebookTest, AnHtmlTextMessageIsRefusedWithoutAComposer) {
    ClientSNSInterface& facade = Start();
    facade.sendMessageTo(CLIENT_SNS_NUMBER_PHONEBOOK, "<b>x</b>", {"1"}, "", true, 0);
    // The refusal does not come in the first update; it is there after the main thread's turn, and
    // the second update reports it.
    EXPECT_FALSE(facade.update());
    RunMainThread();
    EXPECT_EQ(Composer(NumberPhonebookiOSTWSocialLib::instance()), nullptr);
    ASSERT_TRUE(facade.update());
    EXPECT_EQ(facade.retrieveResultString(), "ERROR:  SNS doesn't support the isHtml flag for request: !\n");
    EXPECT_EQ(platform::windows().size(), 1u);
}

TEST_F(PhonebookTest, RequestsThatNeedAnAccountAreRefused) {
    ClientSNSInterface& facade = Start();
    EXPECT_TRUE(facade.isSNSInitialized(CLIENT_SNS_NUMBER_PHONEBOOK));
    // Both networks are checked for the same refusal, as a phonebook has no account to take an id
    // from or to log in to.
    for (int network : {CLIENT_SNS_EMAIL_PHONEBOOK, CLIENT_SNS_NUMBER_PHONEBOOK}) {
        facade.getUid(network);
        ASSERT_TRUE(UpdateUntilFinished());
        EXPECT_EQ(
            facade.retrieveResultString(),
            "ERROR:  does not support request or it hasn't been implemented yet: SNS_REQUEST_TYPE_UID!\n");
        facade.removeCurrentRequest();
        facade.login(network, true);
        ASSERT_TRUE(UpdateUntilFinished());
        EXPECT_EQ(facade.getCurrentRequest()->m_state, SNS_REQUEST_STATE_ERROR);
        facade.removeCurrentRequest();
    }
}

} // namespace
