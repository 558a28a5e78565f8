#include "core/app/NewApp.h"
#include "core/log/SeverityFile.h"
#include "platform/app/ApplicationMain.h"
#include "platform/app/LaunchOptions.h"
#include "platform/apple/GameDelegate.h"
#include "platform/device/Device.h"
#include "platform/notifications/Notifications.h"
#include "twf/core/Globals.h"
#include "twf/log/Log.h"
#include "twf/text/Console.h"

#include <cstdio>

int main(int argc, char** argv) {
    // Each line is out as soon as it is written, also into a file or a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const core::SeverityFile severityFile;
    twf::Globals::create(argc, argv);
    platform::LaunchOptions options;
    std::string error;
    if (!platform::parseLaunchOptions(argc, argv, options, error)) {
        twf::logf(twf::kStandardError, twf::LogSeverity::Error, "%s\n", error.c_str());
        twf::logf(twf::kStandardError, twf::LogSeverity::Error,
                  "usage: %s [--headless] [--frames N] [--screenshot FILE.png] [--screenshot-frame N] "
                  "[--data DIR] [--refresh-rate HZ] [--update-mode 1-4] [--audio-out "
                  "FILE.wav] [--press KEY@FRAME] [--console] "
                  "[--tap FRAME X Y]... [--system-version VERSION] [-mute] "
                  "[-useStaticBatching|-noStaticBatching] [-DEVICE] ...\n",
                  argv[0]);
        return 2;
    }
    // With no window system the game runs offscreen.
    if (!platform::hasWindowSystem()) options.headless = true;
    platform::setLaunchOptions(options);
    if (!options.systemVersion.empty()) {
        platform::DeviceFacts device = platform::deviceFacts();
        device.systemVersion = options.systemVersion;
        platform::setDeviceFacts(device);
    }
    twf::setConsoleOutput(options.console);
    // A desktop process is not opened by a notification unless the platform says it was.
    GameDelegate delegate(&NewApp, options.appArguments, platform::launchNotifications());
    return platform::applicationMain(delegate);
}
