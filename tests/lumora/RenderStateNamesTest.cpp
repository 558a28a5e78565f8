#include "lumora/video/RenderStateNames.h"
#include "lumora/io/CAttributes.h"
#include "lumora/video/material/FixedGLShaderStates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace lumora;
using Fragment = video::SFixedGLShaderFragmentState;

std::vector<std::string> entries(const char* const* table) {
    std::vector<std::string> names;
    while (*table)
        names.emplace_back(*table++);
    return names;
}

TEST(RenderStateNamesTest, TablesHoldTheirNamesInValueOrderAndEndWithNull) {
    const char* const* attributes = collada::getVertexAttributeNames();
    EXPECT_STREQ(attributes[0], "Position");
    EXPECT_STREQ(attributes[15], "TexCoord14");
    EXPECT_STREQ(attributes[16], "Normal");
    EXPECT_STREQ(attributes[29], "InstanceId");
    EXPECT_EQ(attributes[30], nullptr);

    using Names = std::vector<std::string>;
    EXPECT_EQ(entries(collada::getComponentTypeNames()),
              (Names{"Byte", "Unsigned Byte", "Short", "Unsigned Short", "Int", "Unsigned Int", "Float"}));
    EXPECT_EQ(entries(collada::getShadeModelNames()), (Names{"Flat", "Smooth"}));
    EXPECT_EQ(entries(collada::getFogModeNames()), (Names{"None", "Linear", "Exp", "Exp2"}));
    EXPECT_EQ(entries(collada::getHintNames()), (Names{"Fastest", "Nicest", "Don't Care"}));
    EXPECT_EQ(entries(collada::getTextureEnvModeNames()),
              (Names{"Modulate", "Replace", "Decal", "Blend", "Add", "Combine"}));
    EXPECT_EQ(entries(collada::getCombineOperationNames()),
              (Names{"Modulate", "Replace", "Add", "Add Signed", "Interpolate", "Substract", "DOT3 RGB"}));
    EXPECT_EQ(entries(collada::getCombineSourceNames()),
              (Names{"Texture", "Constant", "Previous", "Primary Color"}));
    EXPECT_EQ(entries(collada::getCombineOperandNames()),
              (Names{"Source Color", "1 - Source Color", "Source Alpha", "1 - Source Alpha"}));
    EXPECT_EQ(entries(collada::getTexGenNames()), (Names{"None", "Simple Sphere Map", "Sphere Map"}));
    EXPECT_EQ(
        entries(collada::getColorGenNames()),
        (Names{"None", "Skinned Mesh - ObjectSpace Directional Light",
               "Skinned Mesh - ObjectSpace Point Light", "ObjectSpace Directional Light",
               "ObjectSpace Point Light", "TangentSpace Directional Light", "TangentSpace Point Light "}));
}

TEST(RenderStateNamesTest, FixedFunctionStatesAreWrittenAndReadWithTheTables) {
    Fragment fragment;
    fragment.Units[0].EnvMode = Fragment::EEM_COMBINE;
    fragment.Units[0].setRGBMode(Fragment::ECF_SUBTRACT);
    boost::intrusive_ptr<io::CAttributes> written(new io::CAttributes());
    fragment.serializeAttributes(written.get());
    written->pushContext("TexEnv0");
    EXPECT_EQ(std::string(written->getAttributeAsEnum("RGBMode")), "Substract");
    written->popContext();

    // The written name, read back, matches only as written.
    Fragment back;
    back.deserializeAttributes(written.get());
    EXPECT_EQ(back.Units[0].getRGBMode(), static_cast<uint32_t>(Fragment::ECF_SUBTRACT));
    written->pushContext("TexEnv0");
    written->setAttributeAsEnum("RGBMode", "Subtract", collada::getCombineOperationNames());
    written->popContext();
    Fragment misspelt;
    misspelt.deserializeAttributes(written.get());
    EXPECT_EQ(misspelt.Units[0].getRGBMode(), Fragment().Units[0].getRGBMode());
}

} // namespace
