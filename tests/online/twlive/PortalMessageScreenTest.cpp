/*
 * The tests drive the portal's message composer through the shared controller's social screens:
 * they open it, add recipients, type, then call done or cancel. What follows is judged by the view
 * frames, the alerts shown and the requests the test server recorded. SetUp routes the pages
 * before opening the phone's portal, because opening it loads the home page whose cookie a later
 * send must carry. The composer outlives its closing, so a draft can pass from one opening to the
 * next, and tests that loop must leave it closed and empty.
 */
#include "online/twlive/native/PortalMessageScreen.h"
#include "NativePortalFixture.h"
#include "ViewPixels.h"
#include "online/twlive/native/PortalSocialScreens.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TextMetrics.h"

namespace portaltest {
namespace {

constexpr float kCharacterWidth = 10; // an eight-letter name makes a token 100 points wide

class PortalMessageScreenTest : public NativePortalTest {
protected:
    void SetUp() override {
        NativePortalTest::SetUp();
        // The width holds for all text measuring until it is reset, so TearDown has to undo it.
        // The frames and line counts expected below are worked out from 10 points a character.
        platform::setFixedCharacterWidth(kCharacterWidth);
        testsupport::HttpReply home = testsupport::HttpReply::With(200, Page("Home"));
        // The home page hands out the session here. The send test looks for the same value in its
        // Cookie header, which shows that the message request shares the pages' cookies.
        home.headers.push_back({"Set-Cookie", "portal_session=s42; Path=/"});
        server().Route("POST", "/twlive/", home);
        // This is the page the phone moves to after a successful send. Its title, "Sent" against
        // "Home", is how the tests tell whether that move took place.
        Serve("GET", "/twlive/messages/sent/iDelete=1", Page("Sent"));
        Serve("GET", "/twlive/friends/*", Page("Pick a friend"));
        Open(Phone());
        // The phone gets a pointer to the shared controller's own social screens. A test that
        // closes and reopens the portal sets it again.
        Phone().setSocialActions(&Social());
    }
    void TearDown() override {
        platform::setFixedCharacterWidth(std::nullopt);
        NativePortalTest::TearDown();
    }
    static twlive::PortalSocialScreens& Social() {
        return twliveViewController::sharedSingleton()->socialScreens();
    }
    // The pointer is followed without a check, so a test first opens a composer through Social().
    // The reference can still be used after done(), when the view has left its container.
    twlive::PortalMessageScreen& Screen() { return *Social().messageScreen(); }
    // Opens the composer, adds the recipients and types the text.
    void Compose(const std::vector<std::pair<std::string, std::string>>& recipients,
                 const std::string& text) {
        Social().sendNewMessage();
        for (const auto& [name, id] : recipients)
            Screen().addRecipient(name, id);
        // Adding a recipient and laying out the tokens are separate steps, so one refresh after
        // the last recipient is enough.
        Screen().refreshRecipientsList();
        // The text goes to whatever has the keyboard focus, so this relies on the opened composer
        // having taken it. An empty text must succeed too, as the table of missing inputs passes
        // one. A failure here ends only this helper, not the calling test.
        ASSERT_TRUE(platform::typeText(text));
    }
    // Gives the messages in the order the alerts were shown, counted from the last resetAlerts().
    // Comparing the whole list also catches an alert too many.
    std::vector<std::string> AlertTexts() {
        std::vector<std::string> texts;
        for (const auto& alert : platform::shownAlerts())
            texts.push_back(alert->message());
        return texts;
    }
};

TEST_F(PortalMessageScreenTest, TokensFlowAlongTheStripAndWrapWhenTheyWouldPassItsEdge) {
    Social().sendNewMessage();
    EXPECT_EQ(Screen().view().superview(), Phone().subScreenContainer());
    // back() on an empty list would be undefined, so the test stops here if no transition was
    // recorded.
    ASSERT_FALSE(Phone().subScreenContainer()->transitions().empty());
    EXPECT_EQ(Phone().subScreenContainer()->transitions().back().key, "sendsms");
    EXPECT_EQ(Phone().subScreenContainer()->transitions().back().type,
              platform::ViewTransition::Type::MoveIn);
    // The three recipients share the id "1" and still get three tokens: recipients are not merged
    // by their id.
    for (const char* name : {"Annabell", "Benjamin", "Clemente"})
        Screen().addRecipient(name, "1");
    Screen().refreshRecipientsList();
    const auto& tokens = Screen().tokens();
    ASSERT_EQ(tokens.size(), 3u);
    // Eight letters take 80 points and the token adds 20. The first starts at 40 and the next
    // begins 5 points after its end: 40 + 100 + 5 = 145, and then 250.
    EXPECT_EQ(tokens[0]->pill.frame(), (platform::Rect{40, 6, 100, 25}));
    EXPECT_EQ(tokens[1]->pill.frame(), (platform::Rect{145, 6, 100, 25}));
    EXPECT_EQ(tokens[2]->pill.frame(), (platform::Rect{8, 36, 100, 25})); // 250 + 100 > 292
    // The second row starts at 6 + 25 + 5 = 36. The content ends 5 below that row, 36 + 25 + 5 =
    // 66, and the strip is 5 higher than its content, 71.
    EXPECT_EQ(Screen().recipientsStrip().frame(), (platform::Rect{0, 40, 320, 71}));
    EXPECT_EQ(Screen().recipientsStrip().contentHeight(), 66);
    EXPECT_FALSE(Screen().recipientsStrip().isScrollEnabled());
    // The add button moves down with the last row, whose tokens also lie at y 36.
    EXPECT_EQ(Screen().addButton().frame().y, 36);

    // Touching the second token takes that recipient away and lays the others out again.
    tokens[1]->pill.sendActionsForTouchUpInside();
    EXPECT_EQ(Screen().recipientsNames(), (std::vector<std::string>{"Annabell", "Clemente"}));
    // Clemente takes the place Benjamin left, which brings the strip back to one row: 6 + 25 + 5
    // for the content and 5 more make 41.
    EXPECT_EQ(Screen().tokens()[1]->pill.frame(), (platform::Rect{145, 6, 100, 25}));
    EXPECT_EQ(Screen().recipientsStrip().frame().height, 41);
}

TEST_F(PortalMessageScreenTest, ASendPostsTheRecipientsAndTextThenOpensTheSentPage) {
    Compose({{"Ann", "12"}, {"Bob", "34"}}, "Hi");
    // The reply must be in place before done(), which starts the request.
    Serve("POST", "/twlive/messages/send-message", "ok");
    Screen().done();
    EXPECT_EQ(Screen().view().superview(), nullptr); // the composer closes at once
    // The size is tested before back() is used, so the title is asked of a web view that exists.
    // The page title arrives some time after the composer has closed, hence the wait.
    ASSERT_TRUE(RunUntil([&] {
        return Phone().webViews().size() == 1 &&
               Phone().webViews().back()->evaluate("document.title") == "Sent";
    }));
    const testsupport::HttpRequestRecord sent = RequestTo("/twlive/messages/send-message");
    EXPECT_EQ(sent.method, "POST");
    // Fields are written with a leading ampersand, the first one included, and user_id[] is
    // repeated once for a recipient in the order they were added.
    EXPECT_EQ(sent.body, "&user_id[]=12&user_id[]=34&message=Hi");
    // The portal knows the sender by the pages' cookie.
    EXPECT_EQ(sent.headers.at("Cookie"), "portal_session=s42");
    EXPECT_TRUE(AlertTexts().empty());
    // The next opening starts afresh.
    Social().sendNewMessage();
    EXPECT_TRUE(Screen().recipientsNames().empty());
    EXPECT_EQ(Screen().messageField().text(), "");
}

TEST_F(PortalMessageScreenTest, ReservedCharactersOfTheTextArriveWhole) {
    Compose({{"Ann", "12"}}, "a&b=c");
    Serve("POST", "/twlive/messages/send-message", "ok");
    Screen().done();
    ASSERT_TRUE(RunUntil([&] { return Requests("POST", "/twlive/messages/send-message") == 1; }));
    // The ampersand becomes %26 and the equals sign %3D. Sent as they are, they would end the
    // message at "a" and start a field named b.
    EXPECT_EQ(RequestTo("/twlive/messages/send-message").body, "&user_id[]=12&message=a%26b%3Dc");
}

TEST_F(PortalMessageScreenTest, AFailedSendAlertsAndKeepsTheDraftForTheNextOpening) {
    struct Case {
        const char* what;
        testsupport::HttpReply reply;
    } cases[] = {{"server error", testsupport::HttpReply::With(500, "oops")},
                 {"not found", testsupport::HttpReply::With(404, "")},
                 {"connection closed", [] {
                      testsupport::HttpReply reply;
                      reply.closeAtOnce = true;
                      return reply;
                  }()}};
    for (const Case& c : cases) {
        // The wait below ends at the first alert, so one left from the previous case would end it
        // before this case's send has failed.
        platform::resetAlerts();
        server().Route("POST", "/twlive/messages/send-message", c.reply);
        Compose({{"Ann", "12"}}, "Hi");
        Screen().done();
        ASSERT_TRUE(RunUntil([&] { return !platform::shownAlerts().empty(); })) << c.what;
        // All three failures give the same single message; the status code is not told to the
        // player.
        EXPECT_EQ(AlertTexts(), std::vector<std::string>{twlive::portalLanguage(0).noConnection}) << c.what;
        // The web view must still show the page it had, since the move to the sent page belongs to
        // a successful send.
        EXPECT_EQ(Phone().webViews().back()->evaluate("document.title"), "Home") << c.what;
        Social().sendNewMessage();
        EXPECT_EQ(Screen().recipientsNames(), std::vector<std::string>{"Ann"}) << c.what;
        EXPECT_EQ(Screen().recipientsUserIds(), std::vector<std::string>{"12"}) << c.what;
        // The draft comes back with its token already laid out; no refresh is called here, unlike
        // in Compose.
        EXPECT_EQ(Screen().tokens().size(), 1u) << c.what;
        EXPECT_EQ(Screen().messageField().text(), "Hi") << c.what;
        Screen().cancel();
        // The cancel above discards the restored draft, so this opening has to be empty.
        Social().sendNewMessage(); // the draft came back once
        EXPECT_TRUE(Screen().recipientsNames().empty()) << c.what;
        // The next case starts from a closed composer. If a draft were left over, Compose would
        // add a second Ann to it.
        Screen().cancel();
    }
}

TEST_F(PortalMessageScreenTest, MissingTextOrRecipientsAlertAndSendNothing) {
    // The first case lacks both text and recipients and expects the text alert, which fixes the
    // order of the two checks: text first.
    struct Case {
        std::vector<std::pair<std::string, std::string>> recipients;
        const char* text;
        const char* alert;
    } cases[] = {{{}, "", "You cannot send an empty message"},
                 {{{"Ann", "12"}}, "", "You cannot send an empty message"},
                 {{}, "Hi", "Please select at least one recipient"}};
    for (const Case& c : cases) {
        platform::resetAlerts();
        Compose(c.recipients, c.text);
        Screen().done();
        EXPECT_EQ(AlertTexts(), std::vector<std::string>{c.alert});
        EXPECT_EQ(platform::shownAlerts().front()->buttons(), std::vector<std::string>{"OK"});
        EXPECT_EQ(Screen().view().superview(), Phone().subScreenContainer()); // the composer stays
        Screen().cancel();
    }
    // A request sent by mistake would reach the server a little later, so the count is taken after
    // giving it a second.
    RunFor(1);
    EXPECT_EQ(Requests("POST", "/twlive/messages/send-message"), 0u);
}

TEST_F(PortalMessageScreenTest, AFriendPageLinkAddsTheNamedFriend) {
    Social().sendNewMessage();
    Screen().showFriends();
    EXPECT_EQ(Screen().friendPage().superview(), &Screen().view());
    // The close button covers the time the friend page is loading. It is taken away once the page
    // has loaded, as checked below.
    EXPECT_EQ(Screen().closeButton().superview(), &Screen().view());
    ASSERT_TRUE(RunUntil([&] { return !Screen().friendPage().isLoading(); }));
    EXPECT_EQ(RequestTo("/twlive/friends/").path,
              std::string("/twlive/friends/?select=yes&udid=") + kIdentifier);
    EXPECT_EQ(Screen().closeButton().superview(), nullptr);
    // The recipient is read from the link's query, with %20 decoded to a space. The click also
    // takes the friend page off the composer.
    Screen().friendPage().clickLink(Address("/twlive/friends/pick?user_name=Ann%20Lee&user_id=42"));
    EXPECT_EQ(Screen().recipientsNames(), std::vector<std::string>{"Ann Lee"});
    EXPECT_EQ(Screen().recipientsUserIds(), std::vector<std::string>{"42"});
    EXPECT_EQ(Screen().tokens().front()->name.text(), "Ann Lee");
    EXPECT_EQ(Screen().friendPage().superview(), nullptr);
    // The signal-back link only closes the page.
    Screen().showFriends();
    Screen().friendPage().clickLink(Address("/twlive/signal-back"));
    EXPECT_EQ(Screen().friendPage().superview(), nullptr);
    // Ann Lee from the first visit is still there and nobody was added.
    EXPECT_EQ(Screen().recipientsNames().size(), 1u);
}

TEST_F(PortalMessageScreenTest, AMessageToOneFriendHidesTheAddButtonAndTheTextEntryFillsTheText) {
    Social().sendNewMessageToFriend("42", "Ann Lee");
    EXPECT_EQ(Screen().recipientsUserIds(), std::vector<std::string>{"42"});
    EXPECT_TRUE(Screen().addButton().isHidden());
    EXPECT_FALSE(Screen().addButton().isEnabled());
    // This is called while the message to the friend is still open. It must clear that recipient
    // and bring back the add button as well as fill in the text.
    Social().sendNewMessageWithText("Hello there");
    EXPECT_TRUE(Screen().recipientsNames().empty());
    EXPECT_FALSE(Screen().addButton().isHidden());
    EXPECT_EQ(Screen().messageField().text(), "Hello there");
}

// The phone's box starts 52 high in a panel at y 204, 60 high; n lines make them n L + 10 and
// n L + 18, the panel's top rising by L a line.
TEST_F(PortalMessageScreenTest, TheMessageBoxGrowsUpwardFromTwoLinesToSixThenScrolls) {
    Social().sendNewMessage();
    const int L = int(platform::lineHeight(17));
    const auto box = [&] { return Screen().messageBox().frame(); };
    const auto panel = [&] { return Screen().messagePanel().frame(); };
    ASSERT_TRUE(platform::typeText("1"));
    EXPECT_EQ(box().height, 52);
    ASSERT_TRUE(platform::typeText("\n2"));
    EXPECT_EQ(box().height, 52) << "two lines fit the first box";
    ASSERT_TRUE(platform::typeText("\n3"));
    EXPECT_EQ(box().height, 3 * L + 10);
    // The top rises by the same L the height gains, so the lower edge stays put: 204 - L + 3L + 18
    // equals 204 - 4L + 6L + 18, the six-line panel.
    EXPECT_EQ(panel(), (platform::Rect{0, float(204 - L), 320, float(3 * L + 18)}));
    // These bring the text to seven lines, one more than the box will grow to. The panel has then
    // risen by 6 - 2 = 4 lines.
    for (const char* line : {"\n4", "\n5", "\n6", "\n7"})
        ASSERT_TRUE(platform::typeText(line));
    EXPECT_EQ(box().height, 6 * L + 10);
    EXPECT_EQ(panel(), (platform::Rect{0, float(204 - 4 * L), 320, float(6 * L + 18)}));
    EXPECT_TRUE(Screen().messageScrolls());
    EXPECT_TRUE(Screen().messageShowsEnd());
    while (Screen().messageField().length() > 1)
        ASSERT_TRUE(platform::deleteBackward());
    EXPECT_FALSE(Screen().messageScrolls());
    // One line is left, yet the box is measured as two: that is the least it shrinks to, and the
    // panel's top is back at 204.
    EXPECT_EQ(box().height, 2 * L + 10);
    EXPECT_EQ(panel(), (platform::Rect{0, 204, 320, float(2 * L + 18)}));
    ASSERT_TRUE(platform::typeText("\n2\n3"));
    // The whole text goes in one replacement here. Unlike the deletions above, which shrank the
    // box, this leaves it at three lines.
    ASSERT_TRUE(platform::replaceText(0, Screen().messageField().length(), ""));
    EXPECT_EQ(box().height, 3 * L + 10) << "an emptied box keeps its size";
}

TEST_F(PortalMessageScreenTest, AWrappedLineAndAClosingLineFeedEachTakeALine) {
    Social().sendNewMessage();
    const int L = int(platform::lineHeight(17));
    // A line measures 230 points, 23 characters of 10: the long word breaks after 23, the
    // seven left and the next word (28 in all) do not share a line.
    ASSERT_TRUE(platform::typeText(std::string(30, 'w') + " " + std::string(20, 'w')));
    EXPECT_EQ(Screen().messageBox().frame().height, 3 * L + 10);
    // Nothing follows this line feed, but the new empty line is counted, so three lines become
    // four.
    ASSERT_TRUE(platform::typeText("\n"));
    EXPECT_EQ(Screen().messageBox().frame().height, 4 * L + 10);
}

TEST_F(PortalMessageScreenTest, TheTokensAreDrawnInTheirBlue) {
    ViewPixels pixels(320, 480);
    ASSERT_TRUE(pixels.ready());
    platform::Window screen({0, 0, 320, 480});
    // SetUp has already opened the portal without this window. It is closed, and the run loop
    // turned once, before it is opened again inside the window that will be drawn.
    Phone().quitTWLIVE();
    platform::RunLoop::main().runOnce();
    twlive::PortalStart start;
    start.gameView = &screen;
    Open(Phone(), start);
    Phone().setSocialActions(&Social());
    Social().sendNewMessage();
    for (const char* name : {"Annabell", "Benjamin", "Clemente"})
        Screen().addRecipient(name, "1");
    Screen().refreshRecipientsList();
    // Where the third token lies on the window.
    platform::Point origin;
    // Frames are relative to the parent view, so the offsets are added up through the parents. The
    // window itself is left out because the pixels are counted from its corner.
    for (const platform::View* view = &Screen().tokens()[2]->pill; view && view != &screen;
         view = view->superview()) {
        origin.x += view->frame().x;
        origin.y += view->frame().y;
    }
    EXPECT_EQ(origin.x, 8); // the strip and the screen lie at the window's left edge
    const std::vector<uint8_t> frame = pixels.Frame(screen);
    // The sample lies 5 points in from the token's left edge and half its height down; 25 / 2 is a
    // whole-number division and gives 12.
    const std::vector<int> inside = pixels.At(frame, int(origin.x) + 5, int(origin.y + 25 / 2));
    // The bytes are the fractions times 255: 91.8, 119.85 and 186.15. The tolerance of 1 allows
    // for rounding either way.
    const int tokenBlue[3] = {92, 120, 186}; // 0.36, 0.47, 0.73
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(inside[size_t(channel)], tokenBlue[channel], 1) << channel;
}

} // namespace
} // namespace portaltest
