/*
 * Checks when two materials can share one batch and how they are sorted for it. The materials pick
 * techniques of one common renderer; compatibility depends on shader, render state and parameter
 * values, leaving out the types in a mask and, on request, the per-instance parameters. A hash
 * over textures and values backs both the comparison and the order. It is stored in the material
 * and computed on request while it is stale.
 */
#include "lumora/video/material/Material.h"

#include "EngineEnvironment.h"
#include "support/EngineDoubles.h"
#include "support/MaterialFixtures.h"
#include "support/RecordingVideoDriver.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace lumora;
using namespace lumora::video;
using testsupport::RendererBuilder;
using testsupport::ShaderDouble;

// Mask of parameter types left out of the comparisons. With it bone matrices do not count, while a
// mask of 0 lets them in.
constexpr uint64_t kPerDraw = 0x22000;
// Ids in the order of the parameter calls in makeRenderer, so both must change together.
enum { kMap, kTint, kBones, kSlots };
// Indexes in the order of the technique calls in makeRenderer. kBlended shares the shader of
// kFirstShader and differs in render state; kPlain has a pass without a shader.
enum { kFirstShader, kSecondShader, kBlended, kTwoPasses, kPlain };

// h = byte + h x 13 in 16 bits, over the bytes in order.
uint32_t fold(uint32_t hash, const void* data, size_t size) {
    // Passing an earlier result as hash continues it over more data. For the bytes 97 and 98 from
    // 0: 97, then 98 + 97 x 13 = 1359. The remainder keeps the value under 65536, so the next
    // product fits in 32 bits.
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
        hash = (bytes[i] + hash * 13) % 65536;
    return hash;
}

// The mvp entry has no counterpart among the material parameters; the four others are bound
// through the id lists in makeRenderer.
ShaderDouble::SStage batchStage() {
    return {1,
            {{"mvp", ESPT_MODEL_VIEW_PROJECTION_MATRIX, ESPVT_FLOAT4X4, 1},
             {"map", ESPT_TEXTURE, ESPVT_SAMPLER2D, 1},
             {"tint", ESPT_DIFFUSE_COLOR, ESPVT_COLORF, 1},
             {"bones", ESPT_BONE_MATRICES, ESPVT_FLOAT4X4, 2},
             {"slots", ESPT_CONSTANT, ESPVT_FLOAT4, 4, 0, 0xFF, 0xFFFF, ESPF_PER_INSTANCE}}};
}

class MaterialBatchingTest : public lumoratest::EngineTest {
protected:
    // Members are built in declaration order: makeRenderer needs the driver and both shaders, and
    // the materials need the renderer.
    testsupport::RecordingVideoDriver driver;
    boost::intrusive_ptr<IShader> first{new ShaderDouble(1, "first", &driver, batchStage())};
    boost::intrusive_ptr<IShader> second{new ShaderDouble(2, "second", &driver, batchStage())};
    boost::intrusive_ptr<CMaterialRenderer> renderer = makeRenderer();
    boost::intrusive_ptr<CMaterial> a = CMaterial::allocate(renderer, "a", kFirstShader);
    boost::intrusive_ptr<CMaterial> b = CMaterial::allocate(renderer, "b", kFirstShader);

    boost::intrusive_ptr<CMaterialRenderer> makeRenderer() {
        detail::renderpass::SRenderState blended;
        blended.set(detail::renderpass::BlendEnable, 1);
        const std::vector<uint16_t> ids = {kMap, kTint, kBones, kSlots};
        return RendererBuilder()
            .parameter("map", ESPT_TEXTURE, ESPVT_SAMPLER2D)
            .parameter("tint", ESPT_DIFFUSE_COLOR, ESPVT_COLORF)
            .parameter("bones", ESPT_BONE_MATRICES, ESPVT_FLOAT4X4, 2)
            .parameter("slots", ESPT_CONSTANT, ESPVT_FLOAT4, 4, ESPF_PER_INSTANCE)
            .technique("First")
            .pass(first, ids)
            .technique("Second")
            .pass(second, ids)
            .technique("Blended")
            .pass(first, ids, blended)
            .technique("TwoPasses")
            .pass(first, ids)
            .pass(first, ids)
            .technique("Plain")
            .pass(nullptr)
            .build(&driver, "batching");
    }

    bool compatible() const {
        return CMaterial::isBatchCompatible(*a, a->getTechnique(), *b, b->getTechnique(), kPerDraw, false);
    }
};

TEST_F(MaterialBatchingTest, CompatibleMaterialsDifferOnlyInExcludedTypes) {
    EXPECT_TRUE(compatible());
    core::matrix4 bone;
    bone.setTranslation(core::vector3df(1, 0, 0));
    b->setParameter(kBones, 1, bone);
    EXPECT_TRUE(compatible()); // bone matrices change per draw

    b->setParameter(kTint, 0, SColorf(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_FALSE(compatible());
    // Both sides are set, so the check does not lean on the default tint.
    b->setParameter(kTint, 0, SColorf(1, 1, 1, 1));
    a->setParameter(kTint, 0, SColorf(1, 1, 1, 1));
    EXPECT_TRUE(compatible());

    // The first differs in shader, the second in render state alone.
    for (uint8_t technique : {kSecondShader, kBlended}) {
        b->setTechnique(technique);
        EXPECT_FALSE(compatible()) << int(technique);
    }
}

// An alias stands for its master; two ordinary textures never match.
TEST_F(MaterialBatchingTest, TexturesCompareByIdentity) {
    boost::intrusive_ptr<ITexture> rock(new testsupport::TextureDouble("rock", 4, 4));
    // Built on rock, so it compares as rock in spite of its own name.
    boost::intrusive_ptr<ITexture> alias(new testsupport::TextureDouble("alias", rock));
    boost::intrusive_ptr<ITexture> moss(new testsupport::TextureDouble("moss", 4, 4));
    a->setParameter(kMap, 0, rock.get());
    b->setParameter(kMap, 0, alias.get());
    EXPECT_TRUE(compatible());
    b->setParameter(kMap, 0, moss.get());
    EXPECT_FALSE(compatible());
}

TEST_F(MaterialBatchingTest, PerInstanceParametersAreSkippedOnlyWhenAsked) {
    // Slot 3 of b is the one value changed, so the materials differ in per-instance data and
    // nothing else.
    b->setParameter(kSlots, 3, core::vector4df(1, 2, 3, 4));
    EXPECT_FALSE(a->isBatchEqual(kFirstShader, 1, *b, kFirstShader, kPerDraw, false));
    EXPECT_TRUE(a->isBatchEqual(kFirstShader, 1, *b, kFirstShader, kPerDraw, true));

    // The batch hashes fold the per-instance values in, so skipping those skips the hashes as well.
    ASSERT_NE(a->getBatchHash(kFirstShader), b->getBatchHash(kFirstShader));
    EXPECT_FALSE(compatible());
    EXPECT_TRUE(CMaterial::isBatchCompatible(*a, kFirstShader, *b, kFirstShader, kPerDraw, true));
    // What is not per-instance still has to match.
    b->setParameter(kTint, 0, SColorf(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_FALSE(CMaterial::isBatchCompatible(*a, kFirstShader, *b, kFirstShader, kPerDraw, true));
    b->setParameter(kTint, 0, SColorf(1, 1, 1, 1));
    a->setParameter(kTint, 0, SColorf(1, 1, 1, 1));
    EXPECT_TRUE(CMaterial::isBatchCompatible(*a, kFirstShader, *b, kFirstShader, kPerDraw, true));
    // Skipping per-instance values does not relax the shader: here the techniques use different
    // ones.
    EXPECT_FALSE(CMaterial::isBatchCompatible(*a, kFirstShader, *b, kSecondShader, kPerDraw, true));
}

TEST_F(MaterialBatchingTest, TheBatchHashFoldsTexturesAboveAndValuesBelow) {
    boost::intrusive_ptr<ITexture> rock(new testsupport::TextureDouble("rock", 4, 4));
    a->setParameter(kMap, 0, rock.get());
    const SColorf tint(0.25f, 0.5f, 0.75f, 1.0f);
    a->setParameter(kTint, 0, tint);
    const core::vector4df slots[4] = {{1, 2, 3, 4}, {0, 0, 0, 0}, {0, 0, 0, 0}, {5, 6, 7, 8}};
    a->setParameterArray(kSlots, ESPVT_FLOAT4, slots, 0);

    // Four letters without the terminator. The map is the one texture, so this alone fills the
    // upper 16 bits.
    const uint32_t textures = fold(0, "rock", 4);                                     // by name
    // Folded in parameter order, tint before slots, because the result depends on the order of the
    // bytes.
    const uint32_t values = fold(fold(0, &tint, sizeof(tint)), slots, sizeof(slots)); // bones left out
    EXPECT_TRUE(a->isHashStale(kFirstShader));
    EXPECT_EQ(a->getBatchHash(kFirstShader), textures << 16 | values);
    EXPECT_FALSE(a->isHashStale(kFirstShader));
    // A technique of two passes has no batch hash and answers with all bits set.
    EXPECT_EQ(a->getBatchHash(kTwoPasses), 0xFFFFFFFFu);

    // Once the driver took the values, a new request keeps the stored hash.
    a->clearValuesChanged(kFirstShader);
    // A mask of 0 would let the bones in, but with no changed values nothing is computed and the
    // mask has no effect.
    a->updateBatchHash(kFirstShader, 0);
    EXPECT_EQ(a->getBatchHash(kFirstShader), textures << 16 | values);
    a->computeBatchHash(kFirstShader, 0); // unconditional, with the bones this time
    EXPECT_NE(a->getBatchHash(kFirstShader), textures << 16 | values);
}

// Two runs load their textures at other addresses: a texture of the same name gives the same hash and
// the same order, so the static batch is laid out alike in both.
TEST_F(MaterialBatchingTest, HashAndOrderOfTexturesFollowTheirNamesNotTheirAddresses) {
    // c and d repeat the texture names of a and b with separate texture objects, like a second run
    // next to the first.
    boost::intrusive_ptr<CMaterial> c = CMaterial::allocate(renderer, "c", kFirstShader);
    boost::intrusive_ptr<CMaterial> d = CMaterial::allocate(renderer, "d", kFirstShader);
    boost::intrusive_ptr<ITexture> rock(new testsupport::TextureDouble("rock", 4, 4));
    boost::intrusive_ptr<ITexture> moss(new testsupport::TextureDouble("moss", 4, 4));
    boost::intrusive_ptr<ITexture> rockAgain(new testsupport::TextureDouble("rock", 4, 4));
    boost::intrusive_ptr<ITexture> mossAgain(new testsupport::TextureDouble("moss", 4, 4));
    a->setParameter(kMap, 0, rock.get());
    b->setParameter(kMap, 0, moss.get());
    c->setParameter(kMap, 0, rockAgain.get());
    d->setParameter(kMap, 0, mossAgain.get());
    EXPECT_EQ(a->getBatchHash(kFirstShader), c->getBatchHash(kFirstShader));
    EXPECT_EQ(b->getBatchHash(kFirstShader), d->getBatchHash(kFirstShader));
    // Which material comes first depends on the hashes, so the test asks for the same answer from
    // both pairs and not for a given one.
    EXPECT_EQ(CMaterial::batchOrderLess(*a, *b), CMaterial::batchOrderLess(*c, *d));
    EXPECT_EQ(CMaterial::batchOrderLess(*b, *a), CMaterial::batchOrderLess(*d, *c));
    // Equal hashes leave the order to the pass comparison, which goes by the names as well.
    EXPECT_TRUE(a->isLessForBatching(kFirstShader, 1, *b, kFirstShader) == false);
    EXPECT_TRUE(b->isLessForBatching(kFirstShader, 1, *a, kFirstShader)) << "moss before rock";
    // Crosses the pairs: moss from one stands before rock from the other.
    EXPECT_TRUE(d->isLessForBatching(kFirstShader, 1, *a, kFirstShader));
}

TEST_F(MaterialBatchingTest, TheOrderGoesByShaderFirst) {
    b->setTechnique(kSecondShader);
    EXPECT_TRUE(CMaterial::batchOrderLess(*a, *b));
    EXPECT_FALSE(CMaterial::batchOrderLess(*b, *a));
    // A material does not come before itself; sorting needs a strict order.
    EXPECT_FALSE(CMaterial::batchOrderLess(*a, *a));
    EXPECT_TRUE(a->isLessForBatching(kFirstShader, 1, *b, kSecondShader));
}

TEST_F(MaterialBatchingTest, InstanceSlotsComeFromThePerInstanceParameters) {
    // The capacity follows the array size of the per-instance parameter, 4 for slots. The
    // technique without a shader binds no such parameter and gives 0.
    EXPECT_EQ(a->getInstanceCapacity(kFirstShader), 4u);
    EXPECT_EQ(a->getInstanceCapacity(kPlain), 0u);
    b->setParameter(kSlots, 0, core::vector4df(9, 8, 7, 6));
    // Slot 0 of b goes to slot 2 of a, so the value is read back at index 2.
    a->copyInstanceParameters(kFirstShader, 0, *b, kFirstShader, 0, 2);
    core::vector4df copied;
    EXPECT_TRUE(a->getParameter(kSlots, 2, copied));
    EXPECT_EQ(copied, core::vector4df(9, 8, 7, 6));
}

} // namespace
