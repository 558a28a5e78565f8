/*
 * Runs the Flash player for the length of one test: the constructor puts the compiled root menu on
 * the host under the given file name before it starts the player, and the destructor stops it. The
 * clip readers accept a null movie and then give empty text, frame 0 or false.
 */
#include "support/SampleMenuMovies.h"

#include "plume/fx/FlashFX.h"
#include "plume/player/Init.h"
#include "plume/player/StandardMembers.h"
#include "plume/render/RenderHandlerLumora.h"

#include <gtest/gtest.h>


namespace testsupport {

SampleMenuPlayer::SampleMenuPlayer(const std::string& fileName) {
    host.addFile(fileName, sampleMenuMovie("menu_root.txt"));
    plume::InitializationParameters params;
    params.host = &host;
    plume::init(params);
}

SampleMenuPlayer::~SampleMenuPlayer() {
    plume::shutdown();
    plume::buildStandardMembers(); // other suites read the table without building it
}

std::string clipText(plume::FlashFX* movie, const char* path) {
    return movie ? std::string(movie->find(path).getText().c_str()) : std::string();
}

int clipFrame(plume::FlashFX* movie, const char* path) {
    return movie ? movie->find(path).getCurrentFrame() : 0;
}

bool clipVisible(plume::FlashFX* movie, const char* path) {
    return movie && movie->find(path).isVisible();
}

} // namespace testsupport
