#pragma once

#include "support/TempDir.h"
#include "twf/app/App.h"

#include <memory>

namespace testsupport {

// The framework makes its Documents, Library and tmp folders beside the bundle and moves into it.
// Without a bundle chosen by the test that would be the build's own: this gives such an application
// an empty bundle in a temporary folder, and puts the working directory and launch options back.
class TestBundle {
protected:
    TestBundle();
    ~TestBundle();

private:
    std::unique_ptr<TempDir> root_;
    WorkingDirectoryGuard cwd_;
};

// An application object without a game: it consumes nothing, and tests may set its window metrics.
class TestApp : private TestBundle, public twf::App {
public:
    bool onEvent(twf::CoreEvent&) override { return false; }
    using twf::App::setWindowMetrics;
};

} // namespace testsupport
