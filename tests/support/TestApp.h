#pragma once

#include "twf/app/App.h"

namespace testsupport {

// An application object without a game: it consumes nothing, and tests may set its window metrics.
class TestApp : public twf::App {
public:
    bool onEvent(twf::CoreEvent&) override { return false; }
    using twf::App::setWindowMetrics;
};

} // namespace testsupport
