#include "support/SampleMenus.h"

#include "swf/SwfWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace testsupport {

std::string compileSampleMenu(const std::string& source) {
    std::ifstream in(std::string(SAMPLE_MENUS_DIR) + "/" + source);
    EXPECT_TRUE(in.good()) << source;
    std::stringstream text;
    text << in.rdbuf();
    std::string swf, error;
    EXPECT_TRUE(swf::compileSwfText(text.str(), &swf, &error)) << source << ": " << error;
    return swf;
}

} // namespace testsupport
