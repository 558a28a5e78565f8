// The welcome-back banner's reply names two pictures, each of which the server takes 100 ms to send.
// The counter longest_stall_ms is the longest time one turn of the main run loop took from the reply
// until both pictures are shown; frame_share is that over the 16.7 ms of a frame at 60 frames a
// second (below 1: no frame is missed for the pictures).
#include "online/twlive/WelcomeBackView.h"
#include "platform/app/RunLoop.h"
#include "platform/ui/ViewKinds.h"
#include "platform/ui/Window.h"
#include "support/LoopbackHttpServer.h"
#include "support/PngWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using testsupport::HttpReply;
using testsupport::LoopbackHttpServer;

constexpr auto kPictureDelay = std::chrono::milliseconds(100);
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr auto kGiveUp = std::chrono::seconds(10);

void BM_BannerPicturesLoad(benchmark::State& state) {
    LoopbackHttpServer server(LoopbackHttpServer::Scheme::HTTP);
    const std::string icon = testsupport::encodeSolidRgbPng(44, 44, 200, 30, 40);
    const std::string header = testsupport::encodeSolidRgbPng(320, 50, 20, 40, 180);
    server.Handle("/pictures/*", [&](const testsupport::HttpRequestRecord& request) {
        std::this_thread::sleep_for(kPictureDelay);
        return HttpReply::With(200, request.path == "/pictures/icon.png" ? icon : header);
    });
    server.Route("GET", "/scripts/checklogin.php*",
                 HttpReply::With(200, "Icon: " + server.Url("/pictures/icon.png") + "\nHeader: " +
                                          server.Url("/pictures/header.png") + "\nMessage: Welcome back\n"));
    setenv("FABLEMOOR_PORTAL_ADDRESS", server.Url("").c_str(), 1);
    platform::Window overlay(platform::Rect{0, 0, 320, 480});
    PortalGame game;
    game.overlay = &overlay;
    game.orientation = 1;
    WelcomeBackView* banner = WelcomeBackView::sharedSingleton();
    platform::RunLoop& loop = platform::RunLoop::main();
    double longest = 0;
    for (auto _ : state) {
        banner->reset();
        banner->showWelcomeBack(game);
        const auto deadline = Clock::now() + kGiveUp;
        auto shown = [&] {
            return banner->bannerView() && !banner->bannerView()->image().empty() && banner->iconView() &&
                   !banner->iconView()->image().empty();
        };
        while (!shown() && Clock::now() < deadline) {
            const auto start = Clock::now();
            loop.runOnce();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (banner->bannerView()) longest = std::max(longest, ms); // from the reply on
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!shown()) state.SkipWithError("the pictures did not arrive");
    }
    banner->reset();
    unsetenv("FABLEMOOR_PORTAL_ADDRESS");
    state.counters["longest_stall_ms"] = longest;
    state.counters["frame_share"] = longest / kFrameMs;
}
BENCHMARK(BM_BannerPicturesLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
