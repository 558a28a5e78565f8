/*
 * Compiles a readable menu source into movie bytes; a failure is recorded as a non-fatal
 * expectation, so the caller still gets a string back.
 */
#include "support/SampleMenus.h"

#include "swf/SwfWriter.h"

#include <gtest/gtest.h>

namespace testsupport {

std::string sampleMenuMovie(const char* source) {
    std::string swf, error;
    EXPECT_TRUE(swf::compileSwfFile(std::string(SAMPLE_MENUS_DIR) + "/" + source, &swf, &error))
        << source << ": " << error;
    return swf;
}

} // namespace testsupport
