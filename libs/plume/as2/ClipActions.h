#pragma once

namespace plume {

// Lets movie clips run their frames' action buffers in their environments.
void installClipActionRunner();

} // namespace plume
