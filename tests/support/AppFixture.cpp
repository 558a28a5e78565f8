/*
 * Prepares the process-wide launch options for tests that run the application on a private copy of
 * the sample data.
 */
#include "support/AppFixture.h"

#include "platform/app/LaunchOptions.h"
#include "twf/core/Globals.h"

#include <filesystem>

namespace testsupport {

AppEnvironment::AppEnvironment() {
    bundle_ = root_.file("bundle");
    std::filesystem::create_directories(bundle_);
    std::filesystem::copy(SAMPLE_DATA_DIR, bundle_ + "/data", std::filesystem::copy_options::recursive);
    twf::Globals::create(0, nullptr);
    platform::LaunchOptions options;
    options.headless = true;
    options.bundlePath = bundle_;
    platform::setLaunchOptions(options);
}

AppEnvironment::~AppEnvironment() {
    // Default options go back, so a later test does not inherit a removed bundle path.
    platform::setLaunchOptions(platform::LaunchOptions{});
}

void limitRun(int frames, const std::string& screenshotPath) {
    // Starting from the current options keeps headless and the bundle path, so the environment
    // must exist first.
    platform::LaunchOptions options = platform::launchOptions();
    options.frameLimit = frames;
    options.screenshotPath = screenshotPath;
    platform::setLaunchOptions(options);
}

} // namespace testsupport
