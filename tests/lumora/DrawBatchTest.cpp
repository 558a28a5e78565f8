/*
 * Checks how the driver gathers small draws into an append buffer and passes them on as one draw,
 * together with the parts this rests on: attribute maps, triangle conversion, interleaved layouts
 * and the creation of material renderers. The fixture's driver records the draws that get through,
 * so an empty record list means that draws are still waiting in the batch. A batching test makes a
 * renderer, sets a material, switches EDO_BATCHING on and draws. The batch goes out on
 * flushBatch(), or when a draw arrives that cannot join it or no longer fits.
 */
#include "lumora/video/AppendMeshBuffer.h"
#include "lumora/video/NullDriver.h"
#include "lumora/video/TriangleList.h"
#include "lumora/video/material/BatchStreams.h"
#include "lumora/video/material/DriverBinding.h"

#include "EngineEnvironment.h"
#include "support/BatchDoubles.h"
#include "support/MaterialFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;
using testsupport::BatchRecordingDriver;
using testsupport::LitTexturedShader;

class DrawBatchTest : public lumoratest::EngineTest {
protected:
    BatchRecordingDriver driver;
    boost::intrusive_ptr<IShader> shader;
    // Refers into the driver above, so it must stay declared after it.
    CMaterialRendererManager& manager = driver.getMaterialRendererManager();

    // Names are interned by the running engine.
    void SetUp() override {
        EngineTest::SetUp();
        shader = new LitTexturedShader(driver.getShaderManager()->getFirstFreeID(), &driver);
        driver.getShaderManager()->addShader(shader);
    }

    // Makes a renderer with one technique and one pass that uses the fixture's shader. The calls
    // nest: the technique has to end before the renderer does, and ending the renderer yields the
    // id that getRenderer() turns into a pointer. The result is a plain pointer and holds no
    // reference.
    CMaterialRenderer* makeRenderer(const char* name) {
        CreationContext context;
        manager.beginMaterialRenderer(context, driver, name, true);
        manager.beginTechnique(context, "Default", true);
        manager.addRenderPass(context, shader, {});
        manager.endTechnique(context, true, 0);
        return manager.getRenderer(manager.endMaterialRenderer(context));
    }

    // Vertices of a position, texture coordinates and a normal each, interleaved.
    boost::intrusive_ptr<CVertexStreams> makeStreams(uint32_t vertices) {
        // At 32 bytes a vertex there is room for three position, two coordinate and three normal
        // floats: 12 + 8 + 12.
        const uint32_t mask = 1u << EVA_POSITION | 1u << EVA_TEXCOORD0 | 1u << EVA_NORMAL;
        boost::intrusive_ptr<CVertexStreams> streams = CVertexStreams::create(mask);
        boost::intrusive_ptr<IBuffer> buffer =
            driver.createBuffer(EBT_VERTEX, EBU_NONE, vertices * 32, nullptr, false);
        // The trailing parentheses fill the array with zeros, so batched vertices have defined
        // contents. Nothing here deletes it; it is handed over to the buffer.
        buffer->resetClientData(vertices * 32, new uint8_t[vertices * 32](), true, false);
        streams->setStreams(buffer, mask, false, false);
        streams->setVertexCount(vertices);
        return streams;
    }

    // The vertices argument becomes the end of the vertex range and is not checked against the
    // indices, so it must be above the highest index: {0, 1, 16} needs 17.
    CPrimitiveStream makeIndexed(const std::vector<uint16_t>& indices, uint16_t type, uint32_t vertices) {
        CPrimitiveStream primitives;
        const uint32_t bytes = uint32_t(indices.size() * 2);
        primitives.indexBuffer = driver.createBuffer(EBT_INDEX, EBU_NONE, bytes, nullptr, false);
        // Left unzeroed, unlike the vertex array, because the copy below fills all of its bytes.
        primitives.indexBuffer->resetClientData(bytes, new uint8_t[bytes], true, false);
        std::memcpy(primitives.indexBuffer->getClientData(), indices.data(), bytes);
        primitives.indexType = EIT_16BIT;
        primitives.indexCount = uint32_t(indices.size());
        primitives.primitiveType = type;
        primitives.endVertex = vertices;
        return primitives;
    }

    // Without an index buffer, indexCount is the number of vertices to draw in order.
    CPrimitiveStream makeUnindexed(uint16_t type, uint32_t vertices) {
        CPrimitiveStream primitives;
        primitives.indexCount = vertices;
        primitives.primitiveType = type;
        primitives.endVertex = vertices;
        return primitives;
    }
};

TEST_F(DrawBatchTest, AttributeMapsFollowTheRecordsOfTheStreamSet) {
    const boost::intrusive_ptr<CVertexStreams> streams = makeStreams(4);
    const boost::intrusive_ptr<CVertexAttributeMap> map = CVertexAttributeMap::create(streams.get());
    // The map gives the place of an attribute's record in the stream set. The three attributes of
    // makeStreams() sit at 0, 1 and 2; a colour is not in its mask and so has no stream.
    EXPECT_EQ((*map)[EVA_POSITION], 0);
    EXPECT_EQ((*map)[EVA_TEXCOORD0], 1);
    EXPECT_EQ((*map)[EVA_NORMAL], 2);
    EXPECT_EQ((*map)[EVA_COLOR0], CVertexAttributeMap::kNoStream);
    // A pair naming a missing attribute leaves its slot empty and the later pairs still fill.
    const uint8_t pairs[] = {5, EVA_COLOR0, 6, EVA_NORMAL};
    // Each pair is a slot followed by the attribute meant to fill it: slot 6 gets the normal's
    // record 2, while slot 5 asks for a colour that the set lacks. The 2 counts pairs, not bytes.
    const boost::intrusive_ptr<CVertexAttributeMap> paired =
        CVertexAttributeMap::create(streams.get(), pairs, 2, false);
    EXPECT_EQ((*paired)[5], CVertexAttributeMap::kNoStream);
    EXPECT_EQ((*paired)[6], 2);

    CMaterialRenderer* renderer = makeRenderer("mapped");
    boost::intrusive_ptr<CMaterialVertexAttributeMap> set = CMaterialVertexAttributeMap::allocate(renderer);
    ASSERT_EQ(set->getPassCount(), 1u);
    EXPECT_EQ(set->get(0, 0), nullptr);
    EXPECT_TRUE(set->set(0, 0, map.get()));
    EXPECT_TRUE(set->set(0, 0, map.get())); // the same map again stays
    EXPECT_EQ(set->get(0, 0), map.get());
    // The renderer has a single pass, so pass 1 is out of range and is refused with false.
    EXPECT_FALSE(set->set(0, 1, map.get()));
}

TEST_F(DrawBatchTest, QuadsAndStripsBecomeTriangles) {
    const uint16_t quads[] = {0, 1, 2, 3, 4, 5, 6, 7};
    uint16_t out[12] = {};
    // Two quads give four triangles, with 10 added to each index. The quad 0 1 2 3 becomes 1 0 2
    // and 2 0 3, written as 11 10 12 and 12 10 13.
    ASSERT_EQ(convertToTriangleList(EPT_QUADS, quads, EIT_16BIT, 0, 2, 10, out), 4u);
    EXPECT_EQ(std::vector<uint16_t>(out, out + 12),
              (std::vector<uint16_t>{11, 10, 12, 12, 10, 13, 15, 14, 16, 16, 14, 17}));
    uint32_t strip[6] = {};
    // The strip starts at vertex 5. Its second triangle has the last two corners swapped, 6 8 7
    // and not 6 7 8, so that both triangles face the same way.
    ASSERT_EQ(generateTriangleList(EPT_TRIANGLE_STRIP, 5, 0, 2, 0, strip), 2u);
    EXPECT_EQ(std::vector<uint32_t>(strip, strip + 6), (std::vector<uint32_t>{5, 6, 7, 6, 8, 7}));
    // Six vertices of a quad strip form two quads and so four triangles. Lines have no triangles,
    // which gives 0.
    EXPECT_EQ(getTriangleCount(EPT_QUAD_STRIP, 6), 4u);
    EXPECT_EQ(getTriangleCount(EPT_LINES, 6), 0u);
}

TEST_F(DrawBatchTest, InterleavedStreamsAlignEachComponent) {
    const boost::intrusive_ptr<CVertexStreams> source =
        CVertexStreams::create(1u << EVA_POSITION | 1u << EVA_COLOR0);
    // create() receives only the attribute mask, so the value types and component counts are
    // filled in by hand before the layout is worked out from them.
    source->getStream(EVA_POSITION)->valueType = EVAVT_FLOAT;
    source->getStream(EVA_POSITION)->componentCount = 3;
    source->getStream(EVA_COLOR0)->valueType = EVAVT_UBYTE;
    source->getStream(EVA_COLOR0)->componentCount = 4;
    boost::intrusive_ptr<CVertexStreams> out;
    // Three floats take 12 bytes, so the colour starts at 12; its four bytes bring the stride to
    // 16, and ten vertices need 160 bytes.
    ASSERT_TRUE(createInterleavedVertexStreams(out, SBatchLayout(), *source, driver, 10));
    EXPECT_EQ(out->getStream(EVA_POSITION)->offset, 0u);
    EXPECT_EQ(out->getStream(EVA_COLOR0)->offset, 12u);
    EXPECT_EQ(out->getStream(EVA_COLOR0)->stride, 16);
    EXPECT_EQ(out->getStream(EVA_POSITION)->buffer->getSize(), 160u);
}

TEST_F(DrawBatchTest, CompatibleSmallDrawsShareOneDrawWithIdentityWorld) {
    CMaterialRenderer* renderer = makeRenderer("stone");
    ASSERT_NE(renderer, nullptr);
    const boost::intrusive_ptr<CMaterial> a = CMaterial::allocate(renderer, "a", 0);
    const boost::intrusive_ptr<CMaterial> b = CMaterial::allocate(renderer, "b", 0);
    driver.setOption(EDO_BATCHING, true);
    // A world matrix other than the identity. The batch has to be drawn with the identity, and
    // this matrix must still be set after the flush.
    core::matrix4 moved;
    moved[12] = 5;
    driver.setTransform(ETS_WORLD, moved);
    const boost::intrusive_ptr<CVertexStreams> streams = makeStreams(16);
    // The two materials differ in name but share a renderer and have no values set apart, so
    // changing between them does not break up the batch.
    for (const boost::intrusive_ptr<CMaterial>& material : {a, b, a}) {
        driver.setMaterial(material, nullptr);
        driver.draw(streams, makeIndexed({0, 1, 2, 2, 1, 3}, EPT_TRIANGLES, 16), nullptr, nullptr);
    }
    EXPECT_TRUE(driver.draws.empty());
    driver.flushBatch();
    ASSERT_EQ(driver.draws.size(), 1u);
    EXPECT_TRUE(driver.draws[0].worldIsIdentity);
    EXPECT_EQ(driver.draws[0].technique, 0);
    // The batch is drawn with a material of its own and not with the caller's, yet through the
    // same shader.
    EXPECT_NE(driver.draws[0].material, a.get());
    EXPECT_EQ(driver.draws[0].material->getRenderer()->getTechnique(0)->Passes[0].Shader, shader);
    // Three draws of six indices each.
    EXPECT_EQ(driver.draws[0].indexCount, 18u);
    EXPECT_EQ(driver.draws[0].indices[6], 16); // the second draw's vertices follow the first's
    EXPECT_EQ(driver.getTransform(ETS_WORLD)[12], 5);
}

TEST_F(DrawBatchTest, LargeLineAndWideIndexDrawsGoAlone) {
    CMaterialRenderer* renderer = makeRenderer("stone");
    const boost::intrusive_ptr<CMaterial> a = CMaterial::allocate(renderer, "a", 0);
    driver.setOption(EDO_BATCHING, true);
    driver.setMaterial(a, nullptr);
    CPrimitiveStream wide = makeIndexed({0, 1, 2, 0}, EPT_TRIANGLES, 3);
    wide.indexType = EIT_32BIT;
    wide.indexCount = 3;
    // Each row breaks one condition for joining: 17 vertices where 16 still fit in, a primitive
    // type without triangles, indices wider than 16 bits, and quads that have no indices.
    const struct {
        const char* what;
        CPrimitiveStream primitives;
        uint32_t vertices;
    } cases[] = {
        {"17 vertices", makeIndexed({0, 1, 16}, EPT_TRIANGLES, 17), 17},
        {"lines", makeIndexed({0, 1}, EPT_LINES, 2), 2},
        {"32-bit indices", wide, 3},
        {"unindexed quads", makeUnindexed(EPT_QUADS, 4), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        driver.draws.clear();
        // This small draw waits in the batch, so the next one also shows in which order the two
        // come out.
        driver.draw(makeStreams(3), makeIndexed({0, 1, 2}, EPT_TRIANGLES, 3), nullptr, nullptr);
        driver.draw(makeStreams(c.vertices), c.primitives, nullptr, nullptr);
        // The pending batch is drawn first, then the draw alone with the draw's own values.
        ASSERT_EQ(driver.draws.size(), 2u);
        EXPECT_TRUE(driver.draws[0].worldIsIdentity);
        EXPECT_EQ(driver.draws[1].material->getRenderer(), renderer);
        EXPECT_EQ(driver.draws[1].indexCount, c.primitives.indexCount);
    }
}

TEST_F(DrawBatchTest, IndexedQuadsCountTwoTrianglesEach) {
    CMaterialRenderer* renderer = makeRenderer("stone");
    driver.setOption(EDO_BATCHING, true);
    driver.setMaterial(CMaterial::allocate(renderer, "a", 0), nullptr);
    driver.draw(makeStreams(16),
                makeIndexed({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, EPT_QUADS, 16), nullptr,
                nullptr);
    driver.flushBatch();
    ASSERT_EQ(driver.draws.size(), 1u);
    // Sixteen indices are four quads, so eight triangles and 24 indices. The first quad becomes 1
    // 0 2 and 2 0 3, which puts 0 at position 4; the last ends with 14 12 15, which puts 15 at
    // position 23.
    EXPECT_EQ(driver.draws[0].indexCount, 24u);
    EXPECT_EQ(driver.draws[0].indices[23], 15);
    EXPECT_EQ(driver.draws[0].indices[4], 0);
}

// The room a draw needs in the batch is that of its triangles: sixteen quad indices take twenty-four.
TEST_F(DrawBatchTest, QuadsThatFitOnlyBeforeConversionStartANewBatch) {
    CMaterialRenderer* renderer = makeRenderer("stone");
    driver.setOption(EDO_BATCHING, true);
    driver.setMaterial(CMaterial::allocate(renderer, "a", 0), nullptr);
    const scene::CAppendMeshBuffer* batch = driver.getAppendBuffer(0);
    ASSERT_NE(batch, nullptr);
    constexpr uint32_t kQuadIndices = 16;
    constexpr uint32_t kQuadTriangleIndices = 24;
    // Fill the batch with triangles over few vertices until 20 to 22 indices stay free.
    const uint32_t capacity = batch->getIndexCapacity() / sizeof(uint16_t);
    // Rounded down to whole triangles. With a capacity of 2048, for example, this gives 2028 and
    // leaves 20 free: enough for the 16 quad indices as passed in, too few for the 24 they turn
    // into. The two assertions below hold the test to that window.
    const uint32_t filler = (capacity - 20) / 3 * 3;
    ASSERT_GE(capacity - filler, kQuadIndices);
    ASSERT_LT(capacity - filler, kQuadTriangleIndices);
    // The indices repeat 0, 1, 2, so the draw is long in indices but uses three vertices and is
    // not turned away for its vertex count.
    std::vector<uint16_t> triangles(filler);
    for (uint32_t i = 0; i < filler; ++i)
        triangles[i] = uint16_t(i % 3);
    driver.draw(makeStreams(3), makeIndexed(triangles, EPT_TRIANGLES, 3), nullptr, nullptr);
    EXPECT_TRUE(driver.draws.empty()) << "the filler joined the batch";

    driver.draw(makeStreams(16),
                makeIndexed({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, EPT_QUADS, 16), nullptr,
                nullptr);
    driver.flushBatch();
    // The first draw went out when the quads did not fit, the second with the flush.
    ASSERT_EQ(driver.draws.size(), 2u);
    EXPECT_EQ(driver.draws[0].indexCount, filler);
    EXPECT_EQ(driver.draws[1].indexCount, kQuadTriangleIndices);
    // The quads start the new batch at its first vertex.
    EXPECT_EQ(*std::min_element(driver.draws[1].indices.begin(), driver.draws[1].indices.end()), 0);
    EXPECT_EQ(*std::max_element(driver.draws[1].indices.begin(), driver.draws[1].indices.end()), 15);
}

// Unsigned-short texture coordinates have no conversion into the batch, which would keep old bytes
// for them: such a draw goes alone, after the batch before it.
TEST_F(DrawBatchTest, ADrawWhoseCoordinatesCannotBeConvertedIsDrawnAlone) {
    CMaterialRenderer* renderer = makeRenderer("stone");
    driver.setOption(EDO_BATCHING, true);
    driver.setMaterial(CMaterial::allocate(renderer, "a", 0), nullptr);
    driver.draw(makeStreams(4), makeIndexed({0, 1, 2}, EPT_TRIANGLES, 4), nullptr, nullptr);
    EXPECT_TRUE(driver.draws.empty());
    const boost::intrusive_ptr<CVertexStreams> packed = makeStreams(4);
    // Only the declared type changes. In size, primitive type and index width this draw could have
    // joined the batch.
    packed->getStream(EVA_TEXCOORD0)->valueType = EVAVT_USHORT;
    driver.draw(packed, makeIndexed({3, 2, 1}, EPT_TRIANGLES, 4), nullptr, nullptr);
    ASSERT_EQ(driver.draws.size(), 2u);
    EXPECT_EQ(driver.draws[0].indices, (std::vector<uint16_t>{0, 1, 2}));
    // Drawn alone, the indices stay as passed in. Joined to the batch, they would have been moved
    // up by the four vertices already there.
    EXPECT_EQ(driver.draws[1].indices, (std::vector<uint16_t>{3, 2, 1}));
    ASSERT_NE(driver.draws[1].material, nullptr);
    EXPECT_EQ(driver.draws[1].material->getRenderer(), renderer);
}

TEST_F(DrawBatchTest, UnindexedTrianglesGetIndicesInTheBatch) {
    CMaterialRenderer* renderer = makeRenderer("stone");
    driver.setOption(EDO_BATCHING, true);
    driver.setMaterial(CMaterial::allocate(renderer, "a", 0), nullptr);
    driver.draw(makeStreams(4), makeUnindexed(EPT_TRIANGLE_STRIP, 4), nullptr, nullptr);
    driver.flushBatch();
    ASSERT_EQ(driver.draws.size(), 1u);
    // Four strip vertices make two triangles, 0 1 2 and 1 3 2, the second with its last two
    // corners swapped as in the strip conversion above.
    EXPECT_EQ(driver.draws[0].indices, (std::vector<uint16_t>{0, 1, 2, 1, 3, 2}));
}

// A renderer the manager never registered has no copy slot there: its draws still reach the driver
// with its values, batched and alone.
TEST_F(DrawBatchTest, MaterialsOfUnregisteredRenderersStillDraw) {
    // Held by a counted pointer here, unlike the results of makeRenderer(), since the manager does
    // not know this renderer and cannot keep it alive.
    const boost::intrusive_ptr<CMaterialRenderer> loose =
        testsupport::RendererBuilder().technique("Default").pass(shader).build(&driver, "loose");
    const boost::intrusive_ptr<CMaterial> material = CMaterial::allocate(loose, "m", 0);
    driver.setOption(EDO_BATCHING, true);
    driver.setMaterial(material, nullptr);
    driver.draw(makeStreams(4), makeIndexed({0, 1, 2}, EPT_TRIANGLES, 4), nullptr, nullptr);
    // With 17 vertices this draw cannot join, so it pushes out the waiting batch and follows it.
    // Both are recorded without a flush.
    driver.draw(makeStreams(17), makeIndexed({0, 1, 16}, EPT_TRIANGLES, 17), nullptr, nullptr);
    ASSERT_EQ(driver.draws.size(), 2u);
    ASSERT_NE(driver.draws[0].material, nullptr);
    EXPECT_EQ(driver.draws[0].indexCount, 3u);
    ASSERT_NE(driver.draws[1].material, nullptr);
    EXPECT_EQ(driver.draws[1].material->getRenderer(), loose.get());
    EXPECT_NE(driver.draws[1].material, material.get()); // a copy: clearing it leaves the caller's alone
}

// Switching batching on takes over the material made current before, as the 2D scene does.
TEST_F(DrawBatchTest, AMaterialSetBeforeBatchingStartsIsDrawn) {
    CMaterialRenderer* renderer = makeRenderer("stone");
    const boost::intrusive_ptr<CMaterial> material = CMaterial::allocate(renderer, "a", 0);
    // Set before batching is switched on, and not set again afterwards: the draws below depend on
    // the option taking this material over.
    driver.setMaterial(material, nullptr);
    driver.setOption(EDO_BATCHING, true);
    driver.draw(makeStreams(4), makeIndexed({0, 1, 2}, EPT_TRIANGLES, 4), nullptr, nullptr);
    EXPECT_TRUE(driver.draws.empty());
    driver.draw(makeStreams(17), makeIndexed({0, 1, 16}, EPT_TRIANGLES, 17), nullptr, nullptr);
    ASSERT_EQ(driver.draws.size(), 2u);
    ASSERT_NE(driver.draws[0].material, nullptr);
    EXPECT_EQ(driver.draws[0].material->getRenderer()->getTechnique(0)->Passes[0].Shader, shader);
    ASSERT_NE(driver.draws[1].material, nullptr);
    EXPECT_EQ(driver.draws[1].material->getRenderer(), renderer);
    // Switched on again while on, nothing is taken over.
    const boost::intrusive_ptr<CMaterial> current = driver.getCurrentMaterial();
    driver.setOption(EDO_BATCHING, true);
    EXPECT_EQ(driver.getCurrentMaterial(), current);
}

TEST_F(DrawBatchTest, CreationBindsDeducesAndNumbersParameters) {
    CreationContext context;
    manager.beginMaterialRenderer(context, driver, "bound", true);
    manager.beginTechnique(context, "Default", true);
    manager.addRenderPass(context, shader, {});
    // Ends the technique but keeps its record, which bindParameter() needs while the renderer is
    // still being built.
    const SCreationState::STechniqueRecord* technique = manager.endTechnique(context);
    SCreationState::SParameterDef* unused =
        manager.addParameter(context, "unused", ESPT_CONSTANT, ESPVT_FLOAT, 1);
    // The type, value type and count are left open with 255, 255 and 0xFFFF. Binding to shader
    // parameter 2 below settles them, and the finished renderer reports tint as a diffuse colour
    // of type ESPVT_COLORF.
    SCreationState::SParameterDef* tint = manager.addParameter(context, "tint", 255, 255, 0xFFFF);
    EXPECT_NE(unused, nullptr);
    // A name that is already taken gives null and leaves the first definition in place.
    EXPECT_EQ(manager.addParameter(context, "tint", ESPT_CONSTANT, ESPVT_FLOAT, 1), nullptr);
    EXPECT_EQ(manager.addParameter(context, "lightPos", ESPT_LIGHT_POSITION, ESPVT_FLOAT3, 1), nullptr);
    // A colour does not feed a texture, nor anything an automatic shader parameter.
    SCreationState::SParameterDef* colour =
        manager.addParameter(context, "colour", ESPT_DIFFUSE_COLOR, ESPVT_COLORF, 1);
    EXPECT_FALSE(manager.bindParameter(context, colour, ESPT_DIFFUSE_COLOR, technique, 0, 1, 0));
    // Shader parameter 0 is the automatic one, so even a parameter of open type is refused there.
    // Parameter 2 accepts it.
    EXPECT_FALSE(manager.bindParameter(context, tint, 255, technique, 0, 0, 0));
    EXPECT_TRUE(manager.bindParameter(context, tint, 255, technique, 0, 2, 0));
    const uint16_t id = manager.endMaterialRenderer(context);
    CMaterialRenderer* renderer = manager.getRenderer(id);
    ASSERT_NE(renderer, nullptr);
    // "texture0" was bound by name at the end; "unused" is left out.
    ASSERT_EQ(renderer->getParameterCount(), 2);
    EXPECT_STREQ(renderer->getParameterDef(0)->Name.c_str(), "tint");
    EXPECT_EQ(renderer->getParameterDef(0)->Type, ESPT_DIFFUSE_COLOR);
    EXPECT_EQ(renderer->getParameterDef(0)->ValueType, ESPVT_COLORF);
    EXPECT_STREQ(renderer->getParameterDef(1)->Name.c_str(), "texture0");
    // Index advances by the size of the values and not by one per parameter: texture0 follows
    // tint, so it starts one ESPVT_COLORF further on.
    EXPECT_EQ(renderer->getParameterDef(1)->Index, getValueTypeSize(ESPVT_COLORF));
    const SRenderPass& pass = renderer->getTechnique(0)->Passes[0];
    // The slots count the bindable shader parameters, so the automatic parameter 0 has none.
    // Shader parameter 1 is slot 0 and holds texture0, number 1 in the renderer; shader parameter
    // 2 is slot 1 and holds tint, number 0.
    EXPECT_EQ(pass.BindingIDs[0], 1);
    EXPECT_EQ(pass.BindingIDs[1], 0);
}

TEST_F(DrawBatchTest, TechniqueRendererCopiesThePassAndItsBindings) {
    CMaterialRenderer* source = makeRenderer("source");
    const std::string name = manager.createUniqueName("source");
    // A unique name is the given one, an underscore and ten more characters.
    EXPECT_EQ(name.size(), std::string("source_").size() + 10);
    CMaterialRenderer* copy = manager.getRenderer(manager.createTechniqueRenderer(*source, 0, name.c_str()));
    ASSERT_NE(copy, nullptr);
    // The technique gets this fixed name instead of the source's "Default", so code must not look
    // it up in the copy by its old name.
    EXPECT_STREQ(copy->getTechnique(0)->Name.c_str(), "ZeTechnique");
    ASSERT_EQ(copy->getParameterCount(), source->getParameterCount());
    for (uint16_t i = 0; i < copy->getParameterCount(); ++i)
        EXPECT_EQ(copy->getParameterDef(i)->Name, source->getParameterDef(i)->Name);
    // BindingIDs is reached through a bare pointer without a length, so the shader's count of
    // bindable parameters says how many entries may be compared.
    const uint32_t slots = shader->getBindableParameterCount(0);
    const SRenderPass& from = source->getTechnique(0)->Passes[0];
    const SRenderPass& to = copy->getTechnique(0)->Passes[0];
    EXPECT_EQ(std::vector<uint16_t>(to.BindingIDs, to.BindingIDs + slots),
              std::vector<uint16_t>(from.BindingIDs, from.BindingIDs + slots));
}

} // namespace
