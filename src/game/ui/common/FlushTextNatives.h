#pragma once

namespace plume {
struct FunctionCall;
}

// A movie's clip where the text fields queued so far are drawn, so that what the movie draws after
// the clip covers them; anything but a live display object changes nothing.
void NativeRegisterFlushText(const plume::FunctionCall& call);
