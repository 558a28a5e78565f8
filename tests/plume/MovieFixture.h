#pragma once
// A Player reading movies that the SWF writer makes, served by a recording host.
#include "plume/movie/MovieDefImpl.h"
#include "plume/player/Player.h"
#include "support/PlumeRecordingHost.h"
#include "swf/SwfWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace plumetest {

// Reads movies for a test; used beside a fixture of its own.
class MovieReader {
public:
    // The movie read from `bytes`, served under `path`.
    plume::MovieDefImpl* load(const std::string& bytes, const std::string& path = "movie.swf") {
        host.addFile(path, bytes);
        plume::MovieDefinition* movie = player->createMovie(path.c_str());
        EXPECT_TRUE(movie && movie->is(12)) << path;
        return static_cast<plume::MovieDefImpl*>(movie);
    }
    plume::MovieDefImpl* loadText(const std::string& text) {
        std::string swf, error;
        EXPECT_TRUE(swf::compileSwfText(text, &swf, &error)) << error;
        return load(swf);
    }
    int countLines(const std::string& text) const {
        return int(std::count_if(
            host.lines.begin(), host.lines.end(),
            [&](const testsupport::PlumeRecordingHost::Line& line) { return line.text == text; }));
    }
    bool logged(const std::string& text) const { return countLines(text) > 0; }
    bool loggedStart(const std::string& start) const {
        return std::any_of(host.lines.begin(), host.lines.end(),
                           [&](const testsupport::PlumeRecordingHost::Line& l) {
                               return l.text.compare(0, start.size(), start) == 0;
                           });
    }

    testsupport::PlumeRecordingHost host;
    plume::smart_ptr<plume::Player> player{new plume::Player};
};

class MovieTest : public ::testing::Test, public MovieReader {};

} // namespace plumetest
