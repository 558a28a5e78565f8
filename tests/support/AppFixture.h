#pragma once

#include "support/TempDir.h"

#include <string>

namespace testsupport {

// Gives a test the framework globals, an offscreen display and a bundle folder of its own holding a
// copy of the build's sample data, and puts the working directory back afterwards (the application
// object moves into its bundle).
class AppEnvironment {
public:
    AppEnvironment();
    ~AppEnvironment();

    const std::string& bundlePath() const { return bundle_; }

private:
    WorkingDirectoryGuard cwd_;
    TempDir root_;
    std::string bundle_;
};

// Sets the launch options of a run that ends after `frames` frames with a screenshot at `screenshotPath`.
void limitRun(int frames, const std::string& screenshotPath);

} // namespace testsupport
