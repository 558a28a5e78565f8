#pragma once

#include "support/PlumeRecordingHost.h"

#include <string>

namespace plume {
class FlashFX;
}

namespace testsupport {

// The bytes of a shipped movie, compiled from its readable source in the sample menus ("hud.txt",
// "menu_root.txt"); a failed compile fails the test.
std::string sampleMenuMovie(const char* source);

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
