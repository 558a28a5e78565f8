/*
 * Checks how a URL's ending selects the file type, whatever its case, and how a relative URL is
 * joined to the work directory.
 */
#include "plume/movie/MovieLoading.h"
#include "plume/base/String.h"

#include <gtest/gtest.h>

namespace {

TEST(MovieLoadingTest, TheFileTypeIsTheLastFourCharacters) {
    struct Case {
        const char* url;
        int type;
    };
    // A bare ".swf" has no name before the extension and counts as FILE_OTHER, as does the empty
    // string.
    for (const Case& c : {Case{"a.swf", plume::FILE_SWF}, Case{"A.SWF", plume::FILE_SWF},
                          Case{".swf", plume::FILE_OTHER}, Case{"pic.png", plume::FILE_OTHER},
                          Case{"menus/pic.JPG", plume::FILE_JPEG}, Case{"", plume::FILE_OTHER}})
        EXPECT_EQ(plume::getFileType(c.url), c.type) << c.url;
}

TEST(MovieLoadingTest, RelativeURLsFollowTheWorkDirectory) {
    plume::String full;
    plume::getFullURL(&full, "data/", "C:/x.swf");
    EXPECT_EQ(full, "C:/x.swf");
    plume::getFullURL(&full, "data/", "/x.swf");
    EXPECT_EQ(full, "/x.swf");
    // The directory is put in front as it stands, so it brings its own slash.
    plume::getFullURL(&full, "data/", "menus/x.swf");
    EXPECT_EQ(full, "data/menus/x.swf");
}

} // namespace
