/*
 * Pins the bit layout, defaults, comparison and attribute dump of two render state records, one
 * for a pass and one for the driver. Small fields share packed 32-bit words and are reached
 * through get, set and is, while colours, floats and the scissor rectangle are plain members.
 * Whole words are checked next to single fields, so a field that moved shows up even where its own
 * get and set still agree.
 */
#include "lumora/video/RenderState.h"

#include "lumora/io/CAttributes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;
namespace pass = lumora::video::detail::renderpass;
namespace drv = lumora::video::detail::driver;

TEST(RenderStateTest, DefaultsAreTheDocumentedWords) {
    const pass::SRenderState state;
    // The whole word fixes positions as well as values: in 0x18FF0001 the 0xFF in bits 16 to 23 is
    // the stencil compare mask, and the zero byte below it is the stencil reference.
    EXPECT_EQ(state.Word0, 0x18FF0001u);
    EXPECT_EQ(state.Word1, 0x00180007u);
    EXPECT_EQ(state.get(pass::BlendSource), EBF_ONE);
    EXPECT_EQ(state.get(pass::BlendDestination), EBF_ZERO);
    EXPECT_EQ(state.get(pass::StencilCompareMask), 0xFFu);
    EXPECT_EQ(state.get(pass::BlendEquation), EBE_ADD);
    EXPECT_EQ(state.get(pass::DepthFunction), ECF_LEQUAL);
    EXPECT_EQ(state.get(pass::CullFace), ECFACE_BACK);
    EXPECT_EQ(state.get(pass::StencilFunction), ECF_ALWAYS);
    EXPECT_EQ(state.get(pass::PolygonMode), EPM_FILL);
    EXPECT_TRUE(state.is(pass::DepthTestEnable));
    EXPECT_TRUE(state.is(pass::DepthWriteEnable));
    EXPECT_FALSE(state.is(pass::CullEnable));
    EXPECT_FALSE(state.is(pass::BlendEnable));
    EXPECT_FALSE(state.is(pass::StencilTestEnable));
    EXPECT_EQ(state.BlendColor, SColor(0, 0, 0, 0));
    EXPECT_EQ(state.LineWidth, 1.0f);
    EXPECT_EQ(state.PolygonOffsetFactor, 0.0f);
    EXPECT_EQ(state.PolygonOffsetUnits, 1.0f);
    EXPECT_EQ(state.SampleCoverageValue, 1.0f);

    const drv::SRenderState frame;
    EXPECT_EQ(frame.Word0, 0x001F00FFu);
    EXPECT_EQ(frame.get(drv::StencilMask), 0xFFu);
    EXPECT_EQ(frame.get(drv::ColorMask), 0xFu);
    EXPECT_TRUE(frame.is(drv::DitherEnable));
    EXPECT_FALSE(frame.is(drv::ScissorEnable));
    EXPECT_EQ(frame.DepthRangeFar, 1.0f);
    EXPECT_EQ(frame.ClearDepth, 1.0f);
}

TEST(RenderStateTest, FieldsWriteOnlyTheirOwnBits) {
    pass::SRenderState state;
    // Only 0xAB lands in bits 8 to 15. The ninth bit of 0x1AB would fall on bit 16, which belongs
    // to the compare mask.
    state.set(pass::StencilReference, 0x1AB); // wider than its eight bits
    EXPECT_EQ(state.Word0, 0x18FFAB01u);
    state.set(pass::CullFace, ECFACE_FRONT_AND_BACK);
    EXPECT_EQ(state.Word0, 0x98FFAB01u);
    state.set(pass::StencilDepthPass, ESO_INVERT);
    state.set(pass::SecondPolygonMode, EPM_POINT);
    state.set(pass::DepthWriteEnable, 0);
    // Three writes in one word: turning depth writes off clears bit 20, the stencil operation and
    // second polygon mode together add 0x8E00, and the low 0x0007 must survive.
    EXPECT_EQ(state.Word1, 0x00088E07u);

    drv::SRenderState frame;
    frame.set(drv::ClearStencil, 127);
    frame.set(drv::GreenMask, 0);
    frame.set(drv::ScissorEnable, 1);
    // Starting from 0x001F00FF, 127 fills bits 8 to 14, the green mask clears bit 17 and the
    // scissor flag sets bit 21.
    EXPECT_EQ(frame.Word0, 0x003D7FFFu);
}

TEST(RenderStateTest, RecordsCompareEveryByteIncludingTheUnusedBits) {
    const pass::SRenderState a;
    pass::SRenderState b;
    EXPECT_EQ(a, b);
    b.Word1 |= 0x10000000u; // bits 28-31 of word 1 carry nothing
    EXPECT_NE(a, b);
    // Copying a back before the next change leaves one difference at a time to explain the
    // mismatch.
    b = a;
    b.PolygonOffsetUnits = 2.0f;
    EXPECT_NE(a, b);
    b = a;
    b.BlendColor.a = 1;
    EXPECT_NE(a, b);
    b = a;
    b.PolygonOffsetFactor = -0.0f; // equal as a number, not as bytes
    EXPECT_NE(a, b);

    const drv::SRenderState x;
    drv::SRenderState y;
    EXPECT_EQ(x, y);
    y.Word0 |= 0x80000000u;
    EXPECT_NE(x, y);
    y = x;
    y.Scissor.LowerRightCorner.Y = 1;
    EXPECT_NE(x, y);
}

TEST(RenderStateTest, TheDriverStateDumpListsItsAttributesInOrder) {
    drv::SRenderState state;
    // The packed colour mask is dumped as four booleans, so clearing blue must leave RedMask true.
    state.set(drv::BlueMask, 0);
    state.set(drv::ClearStencil, 9);
    state.ClearColor = SColor(1, 2, 3, 4);
    state.DepthRangeNear = 0.25f;
    state.Scissor = core::recti(1, 2, 30, 40);
    boost::intrusive_ptr<io::CAttributes> out(new io::CAttributes());
    state.serializeAttributes(out.get());
    const std::vector<std::string> expected = {
        "RedMask",        "GreenMask",     "BlueMask",    "AlphaMask",    "ClearColor",
        "DepthRangeNear", "DepthRangeFar", "ClearDepth",  "DitherEnable", "ScissorEnable",
        "Scissor",        "StencilMask",   "ClearStencil"};
    // The loop below visits only the expected names, so a surplus attribute at the end would be
    // caught by this count alone.
    ASSERT_EQ(out->getAttributeCount(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(out->getAttributeName(static_cast<int32_t>(i)), expected[i]);
    EXPECT_TRUE(out->getAttributeAsBool("RedMask"));
    EXPECT_FALSE(out->getAttributeAsBool("BlueMask"));
    EXPECT_EQ(out->getAttributeAsColor("ClearColor"), SColor(1, 2, 3, 4));
    EXPECT_EQ(out->getAttributeAsFloat("DepthRangeNear"), 0.25f);
    EXPECT_TRUE(out->getAttributeAsBool("DitherEnable"));
    EXPECT_EQ(out->getAttributeAsRect("Scissor"), core::recti(1, 2, 30, 40));
    EXPECT_EQ(out->getAttributeAsInt("StencilMask"), 255);
    EXPECT_EQ(out->getAttributeAsInt("ClearStencil"), 9);
}

} // namespace
