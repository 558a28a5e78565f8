/*
 * Pins the name tables of the video enumerations to their values. The tables are null-terminated
 * arrays of C strings; walk() collects one up to its terminator, so that contents, order and
 * length are compared at once, while single entries are checked by index.
 */
#include "lumora/video/EnumerationNames.h"
#include "lumora/video/NameTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace lumora::video;

// Stops at the first null and leaves it out, so a table with a gap yields just the names before
// the gap. A table without a null would be read past its end.
std::vector<std::string> walk(const char* const* table) {
    std::vector<std::string> names;
    for (; *table; ++table)
        names.emplace_back(*table);
    return names;
}

TEST(EnumerationNamesTest, TexturePropertiesByValue) {
    EXPECT_EQ(walk(getTextureTypeNames()),
              (std::vector<std::string>{"1D", "2D", "3D", "Cube Map", "Rectangle", "Shadow 2D", "Shadow Cube",
                                        "Projection"}));
    EXPECT_EQ(walk(getTextureLayoutNames()), (std::vector<std::string>{"Linear", "Linear Uniform Pitch",
                                                                       "Tiled 32", "Swizzled", "PSP2 Raw"}));
    EXPECT_EQ(
        walk(getTextureFilterNames()),
        (std::vector<std::string>{"Nearest", "Linear", "Nearest Mipmap Nearest", "Linear Mipmap Nearest",
                                  "Nearest Mipmap Linear", "Linear Mipmap Linear"}));
    EXPECT_EQ(walk(getTextureWrapNames()),
              (std::vector<std::string>{"Repeat", "Clamp", "Clamp to Edge", "Clamp to Border", "Mirror"}));
}

TEST(EnumerationNamesTest, AWalkOfTheUsagesEndsAfterTheBaseOnes) {
    // Indexes 0 to 4 hold the base names and index 5 is null, so the walk ends there although
    // later indexes are filled.
    const char* const* names = getUsageNames();
    EXPECT_EQ(walk(names), (std::vector<std::string>{"Static", "Dynamic", "Stream", "System", "None"}));
    // Indexed by the whole usage value, the access forms follow the gap.
    EXPECT_STREQ(names[8], "Static (R)");
    EXPECT_STREQ(names[28], "None (R,W)");
}

TEST(EnumerationNamesTest, ExtensionsByBit) {
    const char* const* names = getGLExtensionNames();
    const std::vector<std::string> all = walk(names);
    // Asserted first, because the fixed indexes below reach 495 and would run past a shorter
    // table.
    ASSERT_EQ(all.size(), 496u);
    EXPECT_STREQ(names[0], "GL_ARB_multitexture");
    EXPECT_STREQ(names[104], "GL_EXT_abgr");
    EXPECT_STREQ(names[400], "GL_OES_blend_equation_separate");
    EXPECT_STREQ(names[437], "GL_OES_texture_npot");
    EXPECT_STREQ(names[450], "GL_IMG_texture_compression_pvrtc");
    EXPECT_STREQ(names[495], "GL_IMG_texture_npot");
    // These two can never match a reported name.
    EXPECT_STREQ(names[92], "GL_ARB_shader_stencil_export ");
    EXPECT_STREQ(names[393], "GL_AMD_blend_minmax_factor ");
    // A set drops repeats, so equal sizes mean that no name occurs twice.
    std::set<std::string> distinct(all.begin(), all.end());
    EXPECT_EQ(distinct.size(), all.size());
    for (const std::string& name : all)
        EXPECT_EQ(name.compare(0, 3, "GL_"), 0) << name;
}

} // namespace
