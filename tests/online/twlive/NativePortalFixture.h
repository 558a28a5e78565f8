/*
 * Gives the portal tests a shared base that runs the real screens of both twins against a loopback
 * server. SetUp writes plain one-colour pictures into two bundle folders, points the launch
 * options and path prefixes at them, and puts a recorder in place of each screen's social actions.
 * Tests then build pages with Page, publish them with Serve, start a screen with Open and follow
 * links with Click. The screens belong to singletons, so TearDown has to close them and undo each
 * setting before the recorder and the temporary folder are destroyed.
 */
#pragma once

#include "PortalFixture.h"
#include "online/twlive/TWLiveManager/PlayerTools.h"
#include "online/twlive/native/NativePortalController.h"
#include "online/twlive/native/PortalScreen.h"
#include "online/twlive/native/PortalScreenHost.h"
#include "online/twlive/native/PortalSocialScreens.h"
#include "platform/app/LaunchOptions.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace portaltest {

// The colours of the portal pictures the fixture writes.
constexpr uint8_t kFooterColour[3] = {200, 120, 40};
// Badge pictures differ in width, 30, 40 and 50 for one, two and three digits, so a test can tell
// from the width which one was chosen.
constexpr uint32_t kOneDigitBadgeWidth = 30;
constexpr uint8_t kPopupColour[3] = {235, 225, 200};

// What the portal's social screens were asked to do, in order.
class RecordingSocialActions : public twlive::PortalSocialActions {
public:
    void recommendGame() override { calls.push_back("recommendGame"); }
    void viewFacebookFriends() override { calls.push_back("viewFacebookFriends"); }
    void friendInteract() override { calls.push_back("friendInteract"); }
    void sendNewMessage() override { calls.push_back("sendNewMessage"); }
    // One callback serves both directions, so the flag is turned into two distinct entries.
    void facebookLogin(bool logIn) override { calls.push_back(logIn ? "facebookLogin" : "facebookLogout"); }
    void setFaceBookStatus(const std::string& text) override { calls.push_back("status:" + text); }
    // The arguments are joined with colons: kind 1, game id "1" and address U are recorded as
    // "sendMail:1:1:U".
    void sendMail(int32_t kind, const std::string& gameId, const std::string& url) override {
        calls.push_back("sendMail:" + std::to_string(kind) + ":" + gameId + ":" + url);
    }
    void sendMails() override { calls.push_back("sendMails"); }
    void getFacebookFriends() override { calls.push_back("getFacebookFriends"); }
    // Reports success without opening a picker, so only the requested source is recorded.
    bool startPhotoPicker(bool camera) override {
        calls.push_back(camera ? "camera" : "library");
        return true;
    }
    // Leaves no entry in calls; it answers with no name until a test fills friendName.
    std::optional<std::string> interactionUserName() override { return friendName; }
    void releaseScreens() override { calls.push_back("releaseScreens"); }

    std::vector<std::string> calls;
    std::optional<std::string> friendName;
};

// The native portal screens of both twins over a bundle of portal pictures and the loopback portal
// server; each test's screens are closed at its end.
class NativePortalTest : public PortalTest {
protected:
    void SetUp() override {
        PortalTest::SetUp();
        const std::string bundle = root_.file("bundle");
        for (const char* folder : {"/TWLIVE_RES/", "/TWLIVE_RES_IPAD/"}) {
            std::filesystem::create_directories(bundle + folder);
            WritePictures(bundle + folder);
        }
        std::filesystem::create_directories(root_.file("Documents"));
        // Works on a copy of the current options, so only the bundle path changes and the other
        // options keep their values.
        platform::LaunchOptions options = platform::launchOptions();
        options.bundlePath = bundle;
        platform::setLaunchOptions(options);
        twlive::SetPathPrefixes(bundle + "/TWLIVE_RES/", root_.file("Documents") + "/");
        // Both screens now hold a pointer to a member of this fixture, which TearDown must replace
        // before the fixture dies.
        Phone().setSocialActions(&social);
        Pad().setSocialActions(&social);
    }
    // The order matters: posts finish first, then the screens close, then the real social actions
    // return, and the base class with its server goes last. The wait uses EXPECT, so a timeout is
    // reported but the rest of the clean-up still runs.
    void TearDown() override {
        // The portal's background posts end here, each with its connection's thread.
        for (twlive::PortalSocialScreens* social :
             {&twliveViewController::sharedSingleton()->socialScreens(),
              &twliveViewControllerIPad::sharedSingleton()->socialScreens()})
            EXPECT_TRUE(RunUntil([social] { return social->backgroundPostsInFlight() == 0; }));
        for (twlive::PortalScreen* screen : {&Phone(), &Pad()}) {
            // Some tests end with the screen already closed, hence the check.
            if (screen->isInTWLive()) screen->quitTWLIVE();
            screen->stopPopupMessages();
            // Drops a reply set by a popup test, which would otherwise stay in the singleton for
            // the next test.
            screen->setPopupReply(std::nullopt);
        }
        Phone().setSocialActions(&twliveViewController::sharedSingleton()->socialScreens());
        Pad().setSocialActions(&twliveViewControllerIPad::sharedSingleton()->socialScreens());
        platform::RunLoop::main().runOnce(); // the closed screens' views go
        twlive::SetPathPrefixes("", "");
        platform::LaunchOptions options = platform::launchOptions();
        options.bundlePath.clear();
        platform::setLaunchOptions(options);
        PortalTest::TearDown();
    }

    static twlive::PortalScreen& Phone() { return twliveViewController::sharedSingleton()->screen(); }
    static twlive::PortalScreen& Pad() { return twliveViewControllerIPad::sharedSingleton()->screen(); }

    // A portal page: its title and its script's global variables.
    static std::string Page(const std::string& title,
                            const std::vector<std::pair<std::string, std::string>>& values = {}) {
        // Values are pasted in as script text, so a string must bring its own quotes:
        // {"iInboxMessages", "5"} becomes "var iInboxMessages = 5;", while a button name is passed
        // as "\"close-window\"".
        std::string page = "<html><head><title>" + title + "</title><script>\n";
        for (const auto& [name, value] : values)
            page += "var " + name + " = " + value + ";\n";
        return page + "</script></head><body></body></html>";
    }
    void Serve(const std::string& method, const std::string& path, const std::string& page) {
        server().Route(method, path, testsupport::HttpReply::With(200, page));
    }
    // Opens the screen on the overlay and waits until its first page has loaded.
    void Open(twlive::PortalScreen& screen, twlive::PortalStart start = {}) {
        // A caller's own game view is kept; the popup tests pass a window they can draw.
        if (!start.gameView) start.gameView = &overlay;
        screen.start(start);
        // A failed ASSERT leaves only this helper, so the calling test carries on after it.
        ASSERT_TRUE(RunUntil([&] { return screen.connectionWasOk(); }));
    }
    // Clicks a link of the top page and waits until the page it opened has loaded.
    void Click(twlive::PortalScreen& screen, const std::string& address) {
        const size_t pages = screen.webViews().size();
        screen.webViews().back()->clickLink(address);
        // This relies on clickLink marking the browser as active before it returns; otherwise the
        // wait would end at once. A link that a signal swallows starts no load, so tests click
        // those directly.
        ASSERT_TRUE(RunUntil([&] { return !screen.browserHaveActivity(); })) << address;
        (void)pages;
    }
    // Turns a path into a full address on the test server, for tests that pass or compare whole
    // addresses.
    std::string Address(const std::string& path) { return server().Url(path); }

    RecordingSocialActions social;
    testsupport::TempDir root_;

private:
    // The folder must end with a slash, because the picture name is appended directly.
    static void WritePictures(const std::string& folder) {
        const struct {
            const char* name;
            uint32_t width, height;
            uint8_t r, g, b;
        } pictures[] = {
            {"footer.png", 16, 16, kFooterColour[0], kFooterColour[1], kFooterColour[2]},
            {"header.png", 16, 16, 20, 40, 180},
            {"badge1.png", kOneDigitBadgeWidth, 20, 250, 0, 0},
            {"badge2.png", 40, 20, 250, 0, 0},
            {"badge3.png", 50, 20, 250, 0, 0},
            {"badge1_blue.png", kOneDigitBadgeWidth, 20, 0, 0, 250},
            {"badge2_blue.png", 40, 20, 0, 0, 250},
            {"badge3_blue.png", 50, 20, 0, 0, 250},
            {"selected.png", 62, 56, 250, 250, 250},
            {"unselected.png", 62, 56, 60, 60, 60},
            {"home.png", 30, 30, 10, 200, 10},
            {"inbox.png", 30, 30, 10, 200, 10},
            {"friends.png", 30, 30, 10, 200, 10},
            {"games.png", 30, 30, 10, 200, 10},
            {"background_loading.png", 16, 16, 90, 90, 90},
            {"popup_w.png", 16, 16, kPopupColour[0], kPopupColour[1], kPopupColour[2]},
            {"server_icon.png", 48, 48, 60, 110, 170},
        };
        // Each stream is a temporary that closes at the end of its statement, so every picture is
        // complete on disk before a screen starts.
        for (const auto& p : pictures)
            std::ofstream(folder + p.name, std::ios::binary)
                << testsupport::encodeSolidRgbPng(p.width, p.height, p.r, p.g, p.b);
    }
};

} // namespace portaltest
