#pragma once
#include "support/SteppingPlayerClock.h"

namespace plumetest {

// Each reading a second past the last: a script uses up its time within some thousands of steps.
using FastScriptClock = testsupport::SteppingPlayerClock<1000>;

} // namespace plumetest
