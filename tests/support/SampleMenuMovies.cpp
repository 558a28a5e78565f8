#include "support/SampleMenuMovies.h"

#include "plume/fx/FlashFX.h"
#include "plume/player/Init.h"
#include "plume/player/StandardMembers.h"
#include "plume/render/RenderHandlerLumora.h"
#include "swf/SwfWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace testsupport {

std::string sampleMenuMovie(const char* source) {
    std::ifstream in(std::string(SAMPLE_MENUS_DIR) + "/" + source);
    std::stringstream text;
    text << in.rdbuf();
    std::string swf, error;
    EXPECT_TRUE(swf::compileSwfText(text.str(), &swf, &error)) << source << ": " << error;
    return swf;
}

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
