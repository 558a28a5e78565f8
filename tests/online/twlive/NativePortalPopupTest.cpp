/*
 * Steps the phone's popup messages through their animation and checks states, positions, fades and
 * texts. A poll puts a batch in state 1, and ticks sent by hand make the popup, slide it in and
 * fade it. Run loop time ends the reading wait between messages. Touches, going back and page
 * navigation cut the sequence short, and the last test draws the result to compare pixels.
 */
#include "NativePortalFixture.h"
#include "ViewPixels.h"
#include "support/PngWriter.h"

namespace portaltest {
namespace {

// The slide covers the popup's 63 points of height, from y -63 to 0, an average of 7 points a
// tick.
constexpr int kSlideTicks = 9, kFadeTicks = 100, kFastFadeTicks = 20;

// The phone's portal on a loaded first page, its popups prepared.
class NativePortalPopupTest : public NativePortalTest {
protected:
    void SetUp() override {
        NativePortalTest::SetUp();
        Serve("POST", "/twlive/", Page("Home"));
        // The icon's green value of 200 is what a test later reads back to prove that the picture
        // came from this address.
        server().Route(
            "GET", "/twlive/images/friend_icon.png",
            testsupport::HttpReply::With(200, testsupport::encodeSolidRgbPng(48, 48, 10, 200, 30)));
        twlive::PortalStart start;
        start.gameView = &screen;
        Open(Phone(), start);
        Phone().initAndPreparePopupMessages();
    }
    // Advances the animation by exact steps, so tests can check the tick before and the tick after
    // a change of state.
    void Ticks(int count) {
        for (int i = 0; i < count; ++i)
            Phone().updatePopupMethod();
    }
    // The first popup message is on screen, read.
    void SlideIn() {
        Phone().checkForPopupNewMessagesMethod();
        ASSERT_EQ(Phone().popupAnimState(), 1);
        Ticks(1); // made
        Ticks(kSlideTicks);
        ASSERT_EQ(Phone().popupAnimState(), 3);
    }

    // The portal is placed in this window so that its frame can be drawn. As a fixture member it
    // outlives TearDown, which closes the portal.
    platform::Window screen{platform::Rect{0, 0, 320, 480}};
};

TEST_F(NativePortalPopupTest, TheBatchSlidesInInNineTicksAndShowsItsFourMessagesInTurn) {
    Phone().checkForPopupNewMessagesMethod();
    Ticks(1);
    // The first tick only makes the popup, just above the screen, so the slide needs nine more.
    EXPECT_EQ(Phone().popupWindowY(), -63);
    Ticks(kSlideTicks - 1);
    EXPECT_EQ(Phone().popupAnimState(), 2);
    Ticks(1);
    EXPECT_EQ(Phone().popupAnimState(), 3);
    EXPECT_EQ(Phone().popupWindowY(), 0);
    const twlive::PortalPopupViews& popup = *Phone().popupViews();
    EXPECT_EQ(popup.window.frame(), (platform::Rect{8, 0, 303, 63}));
    EXPECT_EQ(popup.icon.frame(), (platform::Rect{20, 5, 48, 48}));
    EXPECT_EQ(popup.label.text(), "Ann sent you a message");
    EXPECT_EQ(popup.icon.image().rgba[1], 200); // the friend's picture from its address

    std::vector<std::string> shown{popup.label.text()};
    // Between messages the state goes from 3 to 5 while the old text fades out, to 4 while the
    // next fades in, and back to 3.
    for (int message = 1; message < 4; ++message) {
        RunFor(2.1); // the reading wait, then the text fades out and the next fades in
        EXPECT_EQ(Phone().popupAnimState(), 5);
        Ticks(kFadeTicks);
        EXPECT_EQ(Phone().popupAnimState(), 4);
        Ticks(kFadeTicks);
        EXPECT_EQ(Phone().popupAnimState(), 3);
        shown.push_back(popup.label.text());
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"Ann sent you a message", "Your island has new visitors",
                                        "New trophies wait in the games list", "Ben added you as a friend"}));
    RunFor(2.1);
    // After the fourth message no text is left, so the state goes to 6, where the whole popup
    // fades, instead of 5.
    EXPECT_EQ(Phone().popupAnimState(), 6);
    Ticks(kFadeTicks + 1);
    EXPECT_EQ(Phone().popupAnimState(), 0);
    EXPECT_TRUE(Phone().popupMessagesJobsDone());
}

TEST_F(NativePortalPopupTest, ALoneMessageFadesOutWithThePopupAndNoTextFade) {
    // The message text is what follows "||" in the reply.
    Phone().setPopupReply("portal||Your island has new visitors");
    SlideIn();
    EXPECT_EQ(Phone().popupViews()->label.text(), "Your island has new visitors");
    RunFor(2.1);
    EXPECT_EQ(Phone().popupAnimState(), 6);
    EXPECT_FLOAT_EQ(Phone().popupMessageLabelAlpha(), Phone().popupWindowAlpha()); // the text fades with it
    Ticks(kFadeTicks + 1);
    EXPECT_EQ(Phone().popupAnimState(), 0);
    // The label keeps its last text after the popup has gone.
    EXPECT_EQ(Phone().popupViews()->label.text(), "Your island has new visitors");
}

TEST_F(NativePortalPopupTest, AnEmptyBatchShowsNothingAndTheNextPollMayShowOne) {
    Phone().setPopupReply("");
    Phone().checkForPopupNewMessagesMethod();
    EXPECT_EQ(Phone().popupAnimState(), 0);
    // An empty reply must still mark the job as done, and the poll after it can then show a
    // message.
    EXPECT_TRUE(Phone().popupMessagesJobsDone());
    Phone().setPopupReply("portal||Back");
    SlideIn();
}

TEST_F(NativePortalPopupTest, ATouchFadesThePopupOutInTwentyTicks) {
    SlideIn();
    Phone().touchesBegan();
    EXPECT_EQ(Phone().popupAnimState(), 7);
    Phone().checkForPopupNewMessagesMethod(); // no new batch while it fades
    EXPECT_EQ(Phone().popupAnimState(), 7);
    // Nineteen ticks leave the fade running and the twentieth ends it, five times faster than the
    // ordinary fade of a hundred.
    Ticks(kFastFadeTicks - 1);
    EXPECT_EQ(Phone().popupAnimState(), 7);
    Ticks(1);
    EXPECT_EQ(Phone().popupAnimState(), 0);
    EXPECT_TRUE(Phone().popupMessagesJobsDone());
}

TEST_F(NativePortalPopupTest, ANavigationCancelsThePopupAtOnceAndBackFadesIt) {
    SlideIn();
    Serve("GET", "/twlive/a/", Page("A"));
    Click(Phone(), "/twlive/a/");
    EXPECT_EQ(Phone().popupAnimState(), 0);
    // Following a link skips the fade: state and opacity are zero as soon as the page has loaded,
    // with no tick sent.
    EXPECT_EQ(Phone().popupViews()->window.alpha(), 0);

    SlideIn();
    // With a popup showing, going back only starts the fast fade; both pages stay on the stack.
    Phone().goBack();
    EXPECT_EQ(Phone().popupAnimState(), 7);
    EXPECT_EQ(Phone().webViews().size(), 2u); // the stack is left alone
}

TEST_F(NativePortalPopupTest, APopupWaitsWhileAPageLoads) {
    Phone().checkForPopupNewMessagesMethod();
    testsupport::HttpReply stalled = testsupport::HttpReply::With(200, "<html>");
    stalled.stallAfter = 0;
    server().Route("GET", "/twlive/slow/", stalled);
    Phone().webViews().back()->clickLink("/twlive/slow/");
    ASSERT_TRUE(Phone().browserHaveActivity());
    Phone().setPopupAnimState(1); // the click's navigation cancelled the batch; a later poll's
    Ticks(5);
    EXPECT_EQ(Phone().popupAnimState(), 1); // not made while the page loads
    Serve("GET", "/twlive/fast/", Page("Fast"));
    // Click returns once no page is loading, so the stalled page must no longer count as activity
    // after this navigation.
    Click(Phone(), Address("/twlive/fast/"));
    Phone().setPopupAnimState(1);
    Ticks(1);
    EXPECT_EQ(Phone().popupAnimState(), 2);
}

TEST_F(NativePortalPopupTest, TheDelayedIndicatorShowsOnlyWhileAPageIsOnItsWay) {
    const platform::ActivityIndicatorView& indicator = Phone().views()->indicator;
    ASSERT_FALSE(indicator.isAnimating());
    // No page is loading here, so the scheduled notice must pass without starting the indicator.
    Phone().scheduleActivityNotification();
    RunFor(1);
    EXPECT_FALSE(indicator.isAnimating());
}

TEST_F(NativePortalPopupTest, TheSlidInPopupIsDrawnOverThePortal) {
    ViewPixels pixels(320, 480);
    ASSERT_TRUE(pixels.ready());
    SlideIn();
    const std::vector<uint8_t> frame = pixels.Frame(screen);
    // The point x 14, y 31 lies inside the popup, which starts at x 8, and left of the icon at x
    // 20, so it shows the plain background colour.
    EXPECT_EQ(pixels.At(frame, 14, 31),
              (std::vector<int>{kPopupColour[0], kPopupColour[1], kPopupColour[2]}));
    Phone().cancelPopup();
    // Drawn again without a tick, so the popup must already be invisible when cancelPopup returns.
    const std::vector<uint8_t> cancelled = pixels.Frame(screen);
    EXPECT_NE(pixels.At(cancelled, 14, 31),
              (std::vector<int>{kPopupColour[0], kPopupColour[1], kPopupColour[2]}));
}

} // namespace
} // namespace portaltest
