/*
 * Drives the native portal's interaction screen and the social actions around it through simulated
 * taps on sheets, alerts and pickers, then checks the pages and posts that reach the loopback
 * server. A test usually serves a start page whose variables describe a friend or a game, opens
 * the portal on it and triggers an action. The variables decide which buttons are offered and
 * which ids end up in the addresses. Action sheets, alerts and the address book are state shared
 * by the whole process, so they are reset around the tests. Requests run asynchronously, so a test
 * pumps the main run loop before it looks at the server.
 */
#include "online/twlive/native/PortalInteractionScreen.h"
#include "NativePortalFixture.h"
#include "online/twlive/native/PortalContactsPicker.h"
#include "online/twlive/native/PortalMessageScreen.h"
#include "online/twlive/native/PortalSocialScreens.h"
#include "platform/addressbook/AddressBook.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"

#include <algorithm>

namespace portaltest {
namespace {

// Adds catch-all routes to the native portal's fixture, so that a choice which opens a page always
// gets an answer and its browser comes to rest. Tests that care about the content of a page serve
// their own after SetUp.
class PortalInteractionScreenTest : public NativePortalTest {
protected:
    void SetUp() override {
        NativePortalTest::SetUp();
        platform::resetActionSheets();
        Serve("GET", "/twlive/*", Page("Any"));
        Serve("POST", "/twlive/friends/search-friends", Page("Found"));
    }
    // The base class comes last here and first in SetUp, so the sheets and the scripted address
    // book are cleared while the portal's fixture is still in place.
    void TearDown() override {
        platform::resetActionSheets();
        platform::resetAddressBook();
        NativePortalTest::TearDown();
    }
    // Opens the portal on a page with the given variables, its social screens behind the buttons.
    void OpenOn(const std::vector<std::pair<std::string, std::string>>& values, int32_t language = 0) {
        // The route has to be in place before Open, since the portal's first page comes from this
        // POST and brings the variables. The social actions are attached only after Open, and the
        // buttons of the page need them to reach the social screens.
        Serve("POST", "/twlive/", Page("Player", values));
        twlive::PortalStart start;
        start.languageIndex = language;
        Open(Phone(), start);
        Phone().setSocialActions(&Social());
    }
    static twlive::PortalSocialScreens& Social() {
        return twliveViewController::sharedSingleton()->socialScreens();
    }
    // Takes the newest sheet. At least one must be shown, because back() on an empty list is
    // undefined.
    platform::ActionSheet& Sheet() { return *platform::shownActionSheets().back(); }
    // Chooses the sheet's button and waits for the page it opens.
    void Choose(int button) {
        // A fatal assertion inside a helper leaves only the helper, so after a failure here the
        // calling test still runs on.
        ASSERT_TRUE(platform::answerActionSheet(Sheet(), button));
        ASSERT_TRUE(RunUntil([&] { return !Phone().browserHaveActivity(); }));
    }
    // Cuts the server's base address off the top page's address by length alone, so the page must
    // come from that server. What remains is the path, such as
    // "/twlive/games/show-game/gid/7/fb_send/yes".
    std::string TopPath() {
        const std::string address = Phone().webViews().back()->pageAddress();
        return address.substr(Address("").size());
    }
};

// Text values bring their own quotes while numbers stand bare: "\"Ann Lee\"" is read back by the
// screens as Ann Lee.
const std::vector<std::pair<std::string, std::string>> kRatedFriend = {{"iUserId", "42"},
                                                                       {"sUserName", "\"Ann Lee\""},
                                                                       {"bIsFriend", "1"},
                                                                       {"bShowEvaluate", "1"},
                                                                       {"bShowAdd", "0"}};

// Each flag controls its own buttons: bIsFriend brings the invitation and the deletion,
// bShowEvaluate the rating and bShowAdd the adding. Messages, comparison and "Cancel" are there in
// all four cases. Button indexes therefore shift with the flags: "Delete Friend" is 4 with the
// rating and 3 without it.
TEST_F(PortalInteractionScreenTest, TheSheetOffersTheChoicesOfTheCase) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> values;
        std::vector<std::string> buttons;
    } cases[] = {
        {kRatedFriend,
         {"Invite to play", "Send Message", "Compare Games", "Rate", "Delete Friend", "Cancel"}},
        {{{"bIsFriend", "1"}},
         {"Invite to play", "Send Message", "Compare Games", "Delete Friend", "Cancel"}},
        {{{"bShowAdd", "1"}}, {"Send Message", "Compare Games", "Add as friend", "Cancel"}},
        {{}, {"Send Message", "Compare Games", "Cancel"}},
    };
    for (const Case& c : cases) {
        OpenOn(c.values);
        Phone().views()->interact.sendActionsForTouchUpInside();
        // Exactly one sheet also shows that the sheet of the case before has gone.
        ASSERT_EQ(platform::shownActionSheets().size(), 1u);
        EXPECT_EQ(Sheet().title(), "Interact");
        EXPECT_EQ(Sheet().buttons(), c.buttons);
        EXPECT_EQ(Social().interactionScreen()->view().superview(), Phone().subScreenContainer());
        // The last button only closes the screen.
        Choose(int(c.buttons.size()) - 1);
        EXPECT_EQ(Social().interactionScreen()->view().superview(), nullptr);
        EXPECT_EQ(Phone().webViews().size(), 1u);
        // Every case opens the portal afresh with other variables, so the current one is closed at
        // the end of the pass.
        Phone().quitTWLIVE();
        platform::RunLoop::main().runOnce();
    }
}

TEST_F(PortalInteractionScreenTest, ThumbsUpRatesTheFriendAndDeleteAsksFirst) {
    // Replaces the catch-all page, so that the page opened by the rating describes the same friend
    // again. Without these variables the second sheet would lack "Rate" and "Delete Friend", and
    // index 4 below would not exist.
    Serve("GET", "/twlive/*", Page("Rated", kRatedFriend));
    OpenOn(kRatedFriend);
    Social().friendInteract();
    Choose(3); // "Rate"
    ASSERT_EQ(platform::shownAlerts().size(), 1u);
    platform::AlertView& rate = *platform::shownAlerts().front();
    EXPECT_EQ(rate.message(), "Rate");
    EXPECT_EQ(rate.buttons(), (std::vector<std::string>{"Thumbs up", "Thumbs down", "Cancel"}));
    ASSERT_TRUE(platform::answerAlert(rate, 0));
    ASSERT_TRUE(RunUntil([&] { return !Phone().browserHaveActivity(); }));
    // The 42 is the iUserId of the page, and "Thumbs up" becomes the value 1.
    EXPECT_EQ(TopPath(), "/twlive/friends/evaluate/fid/42/value/1/iDelete=1");

    Social().friendInteract();
    Choose(4); // "Delete Friend"
    // Reading the front alert relies on the answered rating alert having left the list.
    platform::AlertView& remove = *platform::shownAlerts().front();
    EXPECT_EQ(remove.buttons(), (std::vector<std::string>{"Cancel", "OK"}));
    const size_t pages = Phone().webViews().size();
    ASSERT_TRUE(platform::answerAlert(remove, 0)); // "Cancel" does nothing
    EXPECT_EQ(Phone().webViews().size(), pages);
    EXPECT_EQ(Requests("GET", "/twlive/friends/delete-friend/uid/42"), 0u);
}

TEST_F(PortalInteractionScreenTest, SpanishTextsAndTheMessageChoice) {
    // Language 4 is the Spanish one here. The order of the buttons does not depend on it, so the
    // indexes of the English sheet still apply.
    OpenOn(kRatedFriend, 4);
    Social().friendInteract();
    EXPECT_EQ(Sheet().buttons().back(), "Cancelar");
    Choose(4);
    EXPECT_EQ(platform::shownAlerts().front()->buttons().back(), "Acep.");
    // Drops the unanswered question about the deletion before the next sheet is opened.
    platform::resetAlerts();
    Social().friendInteract();
    // The message screen takes its recipient from the page's variables: the name from sUserName
    // and the id from iUserId.
    ASSERT_TRUE(platform::answerActionSheet(Sheet(), 1)); // "Send Message" to this friend
    twlive::PortalMessageScreen& message = *Social().messageScreen();
    EXPECT_EQ(message.recipientsNames(), std::vector<std::string>{"Ann Lee"});
    EXPECT_EQ(message.recipientsUserIds(), std::vector<std::string>{"42"});
    EXPECT_EQ(Social().interactionUserName(), std::optional<std::string>("Ann Lee"));
}

TEST_F(PortalInteractionScreenTest, ARecommendationOpensTheGamePages) {
    // The game's id becomes the gid segment of the address, so 7 gives "gid/7", and choosing
    // Facebook adds "fb_send/yes".
    OpenOn({{"iGameId", "7"}, {"sGameName", "\"Isle\""}});
    Phone().views()->recommend.sendActionsForTouchUpInside();
    EXPECT_EQ(Sheet().title(), "Recommend game via");
    EXPECT_EQ(Sheet().buttons(), (std::vector<std::string>{"Email", "Twitter", "Facebook", "Cancel"}));
    Choose(2);
    EXPECT_EQ(TopPath(), "/twlive/games/show-game/gid/7/fb_send/yes");
}

TEST_F(PortalInteractionScreenTest, TheEmailSearchPostsEachPersonsFirstAddressInSortOrder) {
    // A null name leaves the field unset. The result is optional because the book may also hold
    // entries without a person, as the std::nullopt below.
    auto person = [](const char* first, const char* last, std::vector<std::optional<std::string>> mails) {
        platform::AddressBookPerson p;
        if (first) p.firstName = first;
        if (last) p.lastName = last;
        p.emails = std::move(mails);
        return std::optional<platform::AddressBookPerson>(p);
    };
    platform::AddressBookScript book;
    // By first name the order is Ann, bea, zoe. Of Ann's three addresses only the first is posted,
    // while Bob without an address and the empty entry add nothing. The "+" in bea's address must
    // travel as %2B, since a bare one in a form body reads as a space.
    book.people = platform::AddressBookPeople{
        person("zoe", "Adams", {"z@x.org"}), person("Ann", "Lee", {"ann@x.org", "lee@x.org", "a@y.org"}),
        person("Bob", nullptr, {}), std::nullopt, person("bea", "Zed", {"b+z@x.org"})};
    platform::scriptAddressBook(book);
    OpenOn({});
    Social().sendMails();
    ASSERT_TRUE(RunUntil([&] { return Requests("POST", "/twlive/friends/search-friends") == 1; }));
    EXPECT_EQ(RequestTo("/twlive/friends/search-friends").body,
              "&mail[]=ann%40x.org&mail[]=b%2Bz%40x.org&mail[]=z%40x.org");

    // By last name the order changes.
    book.ordering = platform::PersonSortOrdering::LastName;
    platform::scriptAddressBook(book);
    // The page of the first search has to finish before the second search starts.
    ASSERT_TRUE(RunUntil([&] { return !Phone().browserHaveActivity(); }));
    Social().sendMails();
    ASSERT_TRUE(RunUntil([&] { return Requests("POST", "/twlive/friends/search-friends") == 2; }));
    // By last name the order is Adams, Lee, Zed. The last request is read here because RequestTo
    // would return the first search again.
    EXPECT_EQ(server().Requests().back().body, "&mail[]=z%40x.org&mail[]=ann%40x.org&mail[]=b%2Bz%40x.org");
}

// Ann has only an address and Bob only a phone, so each picker must leave one of them out.
TEST_F(PortalInteractionScreenTest, ThePickersOfferThePeopleWithAnAddressOrAPhoneUnderTheirBar) {
    platform::AddressBookPerson ann, bob;
    ann.firstName = "Ann";
    ann.lastName = "Lee";
    ann.emails = {"ann@x.org"};
    bob.firstName = "Bob";
    bob.lastName = "Ray";
    bob.phones = {"555"};
    platform::AddressBookScript book;
    book.people = platform::AddressBookPeople{ann, bob};
    platform::scriptAddressBook(book);
    OpenOn(kRatedFriend, 4);
    Social().friendInteract();
    twlive::PortalInteractionScreen& screen = *Social().interactionScreen();
    // Counts the rows of all sections, so a person who should have been left out shows up wherever
    // he is filed. The sections keep their letter even when others are empty: Bob is in section 1
    // although nobody is under A. EXPECT is used because ASSERT cannot return from a lambda that
    // yields a value.
    const auto onlyRow = [&](size_t section) {
        platform::TableView& table = screen.picker()->table();
        size_t rows = 0;
        for (size_t s = 0; s < table.sections(); ++s)
            rows += table.rows(s);
        EXPECT_EQ(rows, 1u);
        return table.cell({section, 0}).textLabel().text();
    };
    screen.showPickerMail();
    ASSERT_NE(screen.picker(), nullptr);
    EXPECT_EQ(screen.navigationBar().superview(), &screen.view());
    EXPECT_EQ(screen.navigationBar().frame(), (platform::Rect{0, 0, 320, 50}));
    EXPECT_EQ(onlyRow(0), "Ann Lee"); // under A
    // Either button of the bar, done or cancel, closes the picker.
    ASSERT_TRUE(screen.doneSelectButton().sendActionsForTouchUpInside());
    EXPECT_EQ(screen.picker(), nullptr);
    EXPECT_EQ(screen.navigationBar().superview(), nullptr);

    screen.showPickerPhone();
    ASSERT_NE(screen.picker(), nullptr);
    EXPECT_EQ(screen.pickerTitle().text(), "Choose phone");
    EXPECT_EQ(onlyRow(1), "Bob Ray"); // under B
    ASSERT_TRUE(screen.cancelSelectButton().sendActionsForTouchUpInside());
    EXPECT_EQ(screen.picker(), nullptr);
}

TEST_F(PortalInteractionScreenTest, AFacebookLogOutWithoutASessionOpensTheLoggedOutPage) {
    Serve("GET", "/twlive/account/facebook-logout/after=yes", Page("Logged out"));
    OpenOn({});
    Social().facebookLogin(false);
    // All three conditions are needed: the old page stays below the new one until that has loaded,
    // so an idle browser or the right path alone would not show that it was removed.
    ASSERT_TRUE(RunUntil([&] {
        return !Phone().browserHaveActivity() && Phone().webViews().size() == 1 &&
               TopPath() == "/twlive/account/facebook-logout/after=yes";
    }));
    EXPECT_EQ(Phone().nPagesToRemove(), 0); // the page below went once the new one had loaded
}

// The same name is encoded in two ways: in a posted body the space becomes %20, in the page's path
// it becomes an underscore.
TEST_F(PortalInteractionScreenTest, TheFacebookIdentityIsPostedTwiceThenItsLogInPageOpens) {
    Serve("POST", "/twlive/friends/save-facebook-data", "saved");
    Serve("POST", "/twlive/account/facebook-login", "logged");
    OpenOn({});
    Social().sendForSaveFacebookData("42", "Ann Lee");
    Social().sendForSaveFacebookDataFromAutoLogin("42", "Ann Lee");
    Social().gotoUrlForSaveFacebookData("42", "Ann Lee");
    ASSERT_TRUE(RunUntil([&] {
        return Requests("POST", "/twlive/friends/save-facebook-data") == 1 &&
               Requests("POST", "/twlive/account/facebook-login") == 1 &&
               Requests("GET", "/twlive/account/facebook-login/id/42/name/Ann_Lee") == 1;
    }));
    // The posts and the page travel side by side: each is found by its method and whole path.
    for (const char* path : {"/twlive/friends/save-facebook-data", "/twlive/account/facebook-login"}) {
        // The list is fetched once, so that both iterators and the end compared below belong to
        // the same container.
        const auto& requests = server().Requests();
        const auto post = std::find_if(requests.begin(), requests.end(), [&](const auto& request) {
            return request.method == "POST" && request.path == path;
        });
        ASSERT_NE(post, requests.end()) << path;
        EXPECT_EQ(post->body, "&id=42&name=Ann%20Lee") << path;
    }
    ASSERT_TRUE(RunUntil([&] { return !Phone().webViews().back()->isLoading(); }));
    EXPECT_EQ(Phone().webViews().size(), 1u); // the top page itself went there
    // A "/" stays inside its segment.
    Social().gotoUrlForSaveFacebookData("42", "a/b");
    // Left as it is, the slash would split the name into two segments, so it is sent as %2F.
    ASSERT_TRUE(
        RunUntil([&] { return Requests("GET", "/twlive/account/facebook-login/id/42/name/a%2Fb") == 1; }));
}

TEST_F(PortalInteractionScreenTest, AFacebookFriendSearchPostsTheIdsInTheTopPage) {
    OpenOn({});
    twlive::FacebookFriend one, two;
    one.uid = "1";
    two.uid = "2";
    Social().sendForSearchFacebookData({one, two});
    ASSERT_TRUE(RunUntil([&] { return Requests("POST", "/twlive/friends/search-friends") == 1; }));
    EXPECT_EQ(RequestTo("/twlive/friends/search-friends").body, "&id[]=1&id[]=2");
    // The search loads in the top page itself, so that page must be at rest before the second
    // search uses it.
    ASSERT_TRUE(RunUntil([&] { return !Phone().webViews().back()->isLoading(); }));
    // An empty list of friends is still posted, with an empty body.
    Social().sendForSearchFacebookData({});
    ASSERT_TRUE(RunUntil([&] { return Requests("POST", "/twlive/friends/search-friends") == 2; }));
    EXPECT_EQ(server().Requests().back().body, "");
}

} // namespace
} // namespace portaltest
