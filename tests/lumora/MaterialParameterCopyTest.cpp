/*
 * Checks how parameter values are compared and copied between materials, one at a time or for a
 * whole technique. The outcome depends on the declared value type: color floats may differ by a
 * small tolerance, and 3x3 matrices are passed over. Values live in a block of bytes per material,
 * at an offset given by the parameter definition of the renderer. Between two renderers the
 * position in the shader binding decides which parameters belong together, not their ids.
 */
#include "lumora/video/material/Material.h"

#include "EngineEnvironment.h"
#include "support/MaterialFixtures.h"
#include "support/RecordingVideoDriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;
using testsupport::RendererBuilder;

// In the order of the parameter calls in SetUp. kCount is one past the last, so it serves as an id
// that does not exist.
enum { kFloat, kInt4, kColorf, kFloat3x3, kVectors4, kVectors2, kCount };

class MaterialParameterCopyTest : public lumoratest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        renderer = RendererBuilder()
                       .parameter("f", ESPT_CONSTANT, ESPVT_FLOAT)
                       .parameter("i4", ESPT_CONSTANT, ESPVT_INT4)
                       .parameter("tint", ESPT_CONSTANT, ESPVT_COLORF)
                       .parameter("basis", ESPT_CONSTANT, ESPVT_FLOAT3X3)
                       .parameter("four", ESPT_CONSTANT, ESPVT_FLOAT4, 4)
                       .parameter("two", ESPT_CONSTANT, ESPVT_FLOAT4, 2)
                       .technique("Default")
                       .pass(nullptr)
                       .build(&driver, "values");
        a = CMaterial::allocate(renderer, "a", 0);
        b = CMaterial::allocate(renderer, "b", 0);
    }

    testsupport::RecordingVideoDriver driver;
    boost::intrusive_ptr<CMaterialRenderer> renderer;
    boost::intrusive_ptr<CMaterial> a;
    boost::intrusive_ptr<CMaterial> b;
};

TEST_F(MaterialParameterCopyTest, ComparisonFollowsTheValueType) {
    a->setParameter(kFloat, 0, 1.0f);
    b->setParameter(kFloat, 0, 2.0f);
    EXPECT_FALSE(CMaterial::parameterEquals(*a, kFloat, *b, kFloat));
    a->setParameter(kInt4, 0, core::vector4d<int32_t>(1, 2, 3, 4));
    b->setParameter(kInt4, 0, core::vector4d<int32_t>(1, 2, 3, 5));
    EXPECT_FALSE(CMaterial::parameterEquals(*a, kInt4, *b, kInt4));

    struct Case {
        float offset;
        bool equal;
    } cases[] = {{5e-7f, true}, {1e-6f * 0.99f, true}, {2e-6f, false}};
    // The tolerance lies between 0.99e-6 and 2e-6. Floats just above 0.25 are 2.98e-8 apart, so
    // the middle offset ends up as 33 steps, about 9.83e-7, and rounding does not carry it past
    // 1e-6.
    for (const Case& c : cases) {
        a->setParameter(kColorf, 0, SColorf(0.5f, 0.25f, 0.125f, 1.0f));
        b->setParameter(kColorf, 0, SColorf(0.5f, 0.25f + c.offset, 0.125f, 1.0f));
        EXPECT_EQ(CMaterial::parameterEquals(*a, kColorf, *b, kColorf), c.equal) << c.offset;
    }
    EXPECT_FALSE(CMaterial::parameterEquals(*a, kVectors4, *b, kVectors2)); // array sizes differ
    EXPECT_FALSE(CMaterial::parameterEquals(*a, kFloat, *b, kCount));       // no such parameter

    // Itself: equal, unless a float is not a number.
    EXPECT_TRUE(CMaterial::parameterEquals(*a, kFloat, *a, kFloat));
    a->setParameter(kFloat, 0, std::numeric_limits<float>::quiet_NaN());
    // An equality or tolerance test on NaN is false, so comparing a material with itself must
    // still look at the values.
    EXPECT_FALSE(CMaterial::parameterEquals(*a, kFloat, *a, kFloat));
}

TEST_F(MaterialParameterCopyTest, ThreeByThreeMatricesCountAsEqualAndAreNotCopied) {
    // No writer takes a 3x3 matrix: the value goes into the block as a file's values would.
    const float values[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const SShaderParameterDef* def = renderer->getParameterDef(kFloat3x3);
    // Index is a byte offset into the value block. The cast is needed because getValues gives out
    // const bytes.
    std::memcpy(const_cast<uint8_t*>(a->getValues()) + def->Index, values, sizeof(values));
    const uint8_t* block = b->getValues();
    // A copy of the bytes, since block keeps pointing at the live values.
    std::vector<uint8_t> before(block + def->Index, block + def->Index + 9 * sizeof(float));
    EXPECT_TRUE(CMaterial::parameterEquals(*a, kFloat3x3, *b, kFloat3x3));
    // The answer is true although b's bytes stay as they were, so true is no proof that a value
    // was copied.
    EXPECT_TRUE(CMaterial::copyParameter(*b, kFloat3x3, *a, kFloat3x3));
    EXPECT_EQ(std::vector<uint8_t>(block + def->Index, block + def->Index + 9 * sizeof(float)), before);
}

TEST_F(MaterialParameterCopyTest, AnArrayIsCopiedUpToTheSmallerSize) {
    for (uint32_t i = 0; i < 4; ++i)
        a->setParameter(kVectors4, i, core::vector4df(float(i), 1.0f, 2.0f, 3.0f));
    // Four elements into two: elements 0 and 1 arrive, the rest is dropped, and the result is
    // still true. The comparison, in contrast, treats unequal array sizes as different.
    EXPECT_TRUE(CMaterial::copyParameter(*b, kVectors2, *a, kVectors4));
    for (uint32_t i = 0; i < 2; ++i) {
        core::vector4df read;
        ASSERT_TRUE(b->getParameter(kVectors2, i, read));
        EXPECT_EQ(read, core::vector4df(float(i), 1.0f, 2.0f, 3.0f));
    }
}

TEST_F(MaterialParameterCopyTest, TechniqueParametersAreCopiedByBindingPosition) {
    const boost::intrusive_ptr<IShader> shader = new testsupport::ShaderDouble(
        1, "two values", &driver,
        {0, {{"scale", ESPT_CONSTANT, ESPVT_FLOAT, 1}, {"tint", ESPT_DIFFUSE_COLOR, ESPVT_COLORF, 1}}});
    const boost::intrusive_ptr<CMaterialRenderer> source = RendererBuilder()
                                                               .parameter("scale", ESPT_CONSTANT, ESPVT_FLOAT)
                                                               .parameter("tint", ESPT_CONSTANT, ESPVT_COLORF)
                                                               .technique("Default")
                                                               .pass(shader, std::vector<uint16_t>{0, 1})
                                                               .build(&driver, "source");
    // Position 0 of the shader, scale, is bound to id 0 in source and id 2 here; position 1, tint,
    // has id 1 in both. Copying by id would put the 7 into unused.
    const boost::intrusive_ptr<CMaterialRenderer> target =
        RendererBuilder()
            .parameter("unused", ESPT_CONSTANT, ESPVT_FLOAT)
            .parameter("tint", ESPT_CONSTANT, ESPVT_COLORF)
            .parameter("scale", ESPT_CONSTANT, ESPVT_FLOAT)
            .technique("Default")
            .pass(shader, std::vector<uint16_t>{2, 1})
            .build(&driver, "target");
    boost::intrusive_ptr<CMaterial> from = CMaterial::allocate(source, "from", 0);
    boost::intrusive_ptr<CMaterial> to = CMaterial::allocate(target, "to", 0);
    from->setParameter(0, 0, 7.0f);
    from->setParameter(1, 0, SColorf(0.25f, 0.5f, 0.75f, 1.0f));
    CMaterial::copyTechniqueParameters(*to, *from);
    float scale = 0.0f;
    // Starts at -1, so the 0 checked below must have been read from the material.
    float unused = -1.0f;
    SColorf tint;
    ASSERT_TRUE(to->getParameter(2, 0, scale));
    ASSERT_TRUE(to->getParameter(1, 0, tint));
    ASSERT_TRUE(to->getParameter(0, 0, unused));
    EXPECT_EQ(scale, 7.0f);
    EXPECT_EQ(tint, SColorf(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(unused, 0.0f);
}

TEST(TechniqueRecord, TheConstructorKeepsNamePassesAndSetsTheFlag) {
    SRenderPass passes[2] = {};
    // The record keeps the pointer it is given, so the pass array has to live as long as the
    // record is used. The flag comes up set without an argument for it.
    const STechnique technique(core::SSharedString(), 2, passes);
    EXPECT_EQ(technique.Passes, passes);
    EXPECT_EQ(technique.PassCount, 2);
    EXPECT_TRUE(technique.Flag);
}

} // namespace
