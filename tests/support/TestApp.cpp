#include "support/TestApp.h"

#include "platform/app/LaunchOptions.h"

#include <filesystem>

namespace testsupport {

TestBundle::TestBundle() {
    if (!platform::launchOptions().bundlePath.empty()) return;
    root_ = std::make_unique<TempDir>();
    platform::LaunchOptions options = platform::launchOptions();
    options.bundlePath = root_->file("bundle");
    std::filesystem::create_directories(options.bundlePath);
    platform::setLaunchOptions(options);
}

TestBundle::~TestBundle() {
    if (!root_) return;
    platform::LaunchOptions options = platform::launchOptions();
    options.bundlePath.clear();
    platform::setLaunchOptions(options);
}

} // namespace testsupport
