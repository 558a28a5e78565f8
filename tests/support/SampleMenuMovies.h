#pragma once

#include "support/PlumeRecordingHost.h"
#include "support/SampleMenus.h"

#include <string>

namespace plume {
class FlashFX;
}

namespace testsupport {

// The Flash player started for a test on a recording host that serves the shipped root menu movie
// under the file name; the player stops with the object.
class SampleMenuPlayer {
public:
    explicit SampleMenuPlayer(const std::string& fileName);
    ~SampleMenuPlayer();
    SampleMenuPlayer(const SampleMenuPlayer&) = delete;
    SampleMenuPlayer& operator=(const SampleMenuPlayer&) = delete;

    PlumeRecordingHost host;
};

// A clip's state by path in a movie; the neutral value without the movie or the clip.
std::string clipText(plume::FlashFX* movie, const char* path);
int clipFrame(plume::FlashFX* movie, const char* path);
bool clipVisible(plume::FlashFX* movie, const char* path);

} // namespace testsupport
