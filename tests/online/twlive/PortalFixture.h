#pragma once

#include "online/twlive/TWLiveManager/TWLiveState.h"
#include "online/twlive/TWLiveViewController.h"
#include "online/twlive/WelcomeBackView.h"
#include "platform/app/RunLoop.h"
#include "platform/device/Device.h"
#include "platform/device/LinkAddress.h"
#include "platform/keychain/Keychain.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/StatusBar.h"
#include "platform/url/UrlConnection.h"
#include "support/PngWriter.h"
#include "support/WebToolsFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace portaltest {

constexpr char kIdentifier[] = "0A:1B:2C:3D:4E:5F";

// A portal server on 127.0.0.1 over verified HTTPS, a device of system 6.0 with no country, the
// main run loop on a clock of the test and an overlay for the portal's views.
class PortalTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("FABLEMOOR_PORTAL_ADDRESS", server().Url("").c_str(), 1);
        platform::DeviceFacts device;
        device.systemVersion = "6.0";
        device.model = "iPhone";
        device.machine = "iPhone3,1";
        platform::setDeviceFacts(device);
        platform::setLinkAddressReader([](const char*) {
            platform::LinkAddress address;
            const uint8_t bytes[6] = {0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f};
            std::copy(std::begin(bytes), std::end(bytes), address.bytes);
            return address;
        });
        platform::RunLoop::main().setClock([this] { return now; },
                                           [this](double seconds) { now += seconds; });
        platform::resetKeychain();
        platform::resetAlerts();
        platform::resetStatusBar();
        platform::resetCookies();
        server().Route(
            "GET", "/icon.png",
            testsupport::HttpReply::With(200, testsupport::encodeSolidRgbPng(44, 44, 200, 30, 40)));
        server().Route(
            "GET", "/header.png",
            testsupport::HttpReply::With(200, testsupport::encodeSolidRgbPng(320, 50, 20, 40, 180)));
    }
    void TearDown() override {
        TWLiveViewController::sharedSingleton()->reset();
        WelcomeBackView::sharedSingleton()->reset();
        // A closed native portal's loops end their pass on their own threads, reading the main run
        // loop's clock: they go before the clock does.
        EXPECT_TRUE(testsupport::WaitUntil(
            [] { return !LoopRuns<twlive::PhoneTwin>() && !LoopRuns<twlive::PadTwin>(); }));
        platform::resetAlerts();
        platform::resetStatusBar();
        platform::resetKeychain();
        platform::resetCookies();
        platform::setDeviceFacts(platform::DeviceFacts{});
        platform::setLinkAddressReader(nullptr);
        platform::RunLoop::main().setClock(nullptr, nullptr);
        unsetenv("FABLEMOOR_PORTAL_ADDRESS");
    }

    testsupport::LoopbackHttpServer& server() { return trusted_.server(); }
    template <class Twin> static bool LoopRuns() {
        const twlive::BasicPortalState<Twin>* state = twlive::BasicPortalState<Twin>::Instance();
        return state && state->isLoopRunning();
    }

    // Runs the main run loop until the predicate holds (a real-time bound of 20 s).
    template <typename Predicate> bool RunUntil(Predicate predicate) {
        return testsupport::WaitUntil([&] {
            platform::RunLoop::main().runOnce();
            return predicate();
        });
    }
    // Moves the clock on in small steps, running the loop at each.
    void RunFor(double seconds) {
        const double end = now + seconds;
        while (now < end) {
            now = std::min(end, now + 0.05);
            platform::RunLoop::main().runOnce();
        }
    }
    size_t Requests(const std::string& method, const std::string& path) {
        return server().CountRequests(method, path);
    }
    // The first request whose path starts with the prefix (an empty method, path and body when none).
    testsupport::HttpRequestRecord RequestTo(const std::string& prefix) {
        for (const auto& request : server().Requests())
            if (request.path.rfind(prefix, 0) == 0) return request;
        return {};
    }

    double now = 1000;
    platform::View overlay;

private:
    testsupport::TrustedLoopbackServer trusted_;
};

} // namespace portaltest
