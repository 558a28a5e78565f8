/*
 * Checks the geometry that a driver's immediate drawing calls produce, the clipping of textured
 * rectangles, and the 2D driver that draws images through another driver. In the geometry tests a
 * call such as draw3DLine builds its vertices and arrives in SeeingDriver::drawImpl, which copies
 * what it is given into draws; the test then compares those copies. The clipping tests call a
 * static function and need no driver. The 2D tests read the call log of a recording driver, in
 * which setMaterial comes before the rectangle it applies to.
 */
#include "EngineEnvironment.h"
#include "lumora/video/Video2DDriver.h"
#include "support/EngineDoubles.h"
#include "support/RecordingVideoDriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;

// One vertex as a draw saw it.
struct SeenVertex {
    core::vector3df position;
    SColor color;
    // The start value lies outside the coordinates used in these tests, so a draw that supplies no
    // texture coordinates is recognisable: read then leaves -1 in place.
    float texCoord[2] = {-1.0f, -1.0f};
};

// The comparison is exact, floats included. It suits expected values that a binary float holds
// exactly, such as 0.25 and 0.75, and would be too strict for computed values that get rounded.
bool operator==(const SeenVertex& a, const SeenVertex& b) {
    return a.position == b.position && a.color == b.color && a.texCoord[0] == b.texCoord[0] &&
           a.texCoord[1] == b.texCoord[1];
}

// Reads the vertices and indices of every draw while the caller's arrays still live, with the
// world matrix in force.
class SeeingDriver : public testsupport::RecordingVideoDriver {
public:
    // The vertex and index values are copied out, so they stay readable after the drawing call has
    // returned. To check index values use the indices copied here; primitives.indexBuffer serves
    // just to tell whether the draw was indexed.
    struct Draw {
        std::vector<SeenVertex> vertices;
        std::vector<uint16_t> indices;
        CPrimitiveStream primitives;
        core::matrix4 world, view, projection;
    };
    // Holds one entry per drawImpl call, in call order. Nothing here clears it, so the sizes a
    // test expects count all draws since the fixture was built.
    std::vector<Draw> draws;

protected:
    void drawImpl(const boost::intrusive_ptr<CVertexStreams>& streams, const CPrimitiveStream& primitives,
                  IDriverData* data, IDriverData** outData) override {
        // Keeps the recording of the base class going, because the full-screen quad test compares
        // its call log as well as the draws collected here.
        RecordingVideoDriver::drawImpl(streams, primitives, data, outData);
        Draw seen;
        seen.primitives = primitives;
        // The matrices have to be read during the draw: drawFullScreenQuad puts the previous ones
        // back before it returns, so a test asking afterwards would see the wrong ones.
        seen.world = getTransform(ETS_WORLD);
        seen.view = getTransform(ETS_VIEW);
        seen.projection = getTransform(ETS_PROJECTION);
        // endVertex is exclusive: a line with firstVertex 0 and endVertex 2 gives vertices 0 and
        // 1. The copies are stored from position 0 on, so an index value can be used directly on
        // seen.vertices when firstVertex is 0.
        for (uint32_t v = primitives.firstVertex; v < primitives.endVertex; ++v) {
            SeenVertex vertex;
            read(*streams, EVA_POSITION, v, &vertex.position, sizeof(vertex.position));
            read(*streams, EVA_COLOR0, v, &vertex.color, sizeof(vertex.color));
            read(*streams, EVA_TEXCOORD0, v, vertex.texCoord, sizeof(vertex.texCoord));
            seen.vertices.push_back(vertex);
        }
        // A draw without an index buffer leaves indices empty; its indexCount then says how many
        // vertices are drawn.
        if (primitives.indexBuffer) {
            // Takes the indices as 16-bit numbers from the start of the buffer, which is what the
            // draws tested here use. The triangle test checks indexType on its own.
            const auto* indices = static_cast<const uint16_t*>(primitives.indexBuffer->getClientData());
            seen.indices.assign(indices, indices + primitives.indexCount);
        }
        draws.push_back(seen);
    }

private:
    // Copies one attribute of one vertex out of a possibly interleaved buffer. With offset 12 and
    // stride 16, for instance, vertex 2 starts at byte 12 + 2 * 16 = 44. If the stream, its buffer
    // or the client data is missing, out is left untouched and keeps the caller's start value. The
    // byte count comes from the destination, so the destination type has to match the stored
    // format.
    static void read(const CVertexStreams& streams, uint32_t attribute, uint32_t vertex, void* out,
                     size_t bytes) {
        const SVertexStream* stream = streams.getStream(attribute);
        if (!stream || !stream->buffer || !stream->buffer->getClientData()) return;
        const auto* base = static_cast<const uint8_t*>(stream->buffer->getClientData());
        // Widening vertex first makes the multiplication run in size_t. memcpy also avoids any
        // demand on the alignment of the source address.
        std::memcpy(out, base + stream->offset + size_t(vertex) * stream->stride, bytes);
    }
};

// GoogleTest builds a new fixture object for each test, so draws and the call log start afresh
// every time.
class ImmediateDrawingTest : public lumoratest::EngineTest {
protected:
    SeeingDriver driver;
    const SColor red{255, 0, 0, 255};
    // Differs from red in alpha too, so a check against blue also notices an alpha that was lost
    // or forced to 255.
    const SColor blue{0, 0, 255, 128};
};

TEST_F(ImmediateDrawingTest, ALineIsTwoColouredVerticesWithoutIndices) {
    driver.draw3DLine(core::vector3df(1, 2, 3), core::vector3df(4, 5, 6), red, blue);
    ASSERT_EQ(driver.draws.size(), 1u);
    const SeeingDriver::Draw& line = driver.draws[0];
    EXPECT_EQ(line.primitives.primitiveType, EPT_LINES);
    EXPECT_EQ(line.primitives.indexCount, 2u);
    EXPECT_EQ(line.primitives.endVertex, 2u);
    EXPECT_FALSE(line.primitives.indexBuffer);
    ASSERT_EQ(line.vertices.size(), 2u);
    EXPECT_EQ(line.vertices[0].position, core::vector3df(1, 2, 3));
    EXPECT_EQ(line.vertices[0].color, red);
    EXPECT_EQ(line.vertices[1].position, core::vector3df(4, 5, 6));
    EXPECT_EQ(line.vertices[1].color, blue);

    // The null driver skips 2D lines; the common drawing is what graphics-API drivers get.
    driver.draw2DLine(core::vector2di(7, 8), core::vector2di(9, 10), blue);
    EXPECT_EQ(driver.draws.size(), 1u);
    // The qualified name bypasses the override and runs the common implementation on the same
    // object, so its draw still ends up in this driver's drawImpl. The integer points come out as
    // float positions with Z 0.
    driver.IVideoDriver::draw2DLine(core::vector2di(7, 8), core::vector2di(9, 10), blue);
    ASSERT_EQ(driver.draws.size(), 2u);
    EXPECT_EQ(driver.draws[1].vertices[0].position, core::vector3df(7, 8, 0));
    EXPECT_EQ(driver.draws[1].vertices[1].color, blue);
}

TEST_F(ImmediateDrawingTest, TrianglesAreAnOutlineOrOneFilledTriangle) {
    const core::triangle3df triangle(core::vector3df(0, 0, 0), core::vector3df(1, 0, 0),
                                     core::vector3df(0, 1, 0));
    driver.draw3DTriangle(triangle, red, false);
    driver.draw3DTriangle(triangle, red, true);
    ASSERT_EQ(driver.draws.size(), 2u);
    EXPECT_EQ(driver.draws[0].primitives.primitiveType, EPT_LINES);
    // The outline shares its three corners between edges: the pairs 0-1, 1-2 and 2-0 need six
    // indices but no repeated vertex. The filled form uses the same corners once, as 0, 1, 2.
    EXPECT_EQ(driver.draws[0].indices, (std::vector<uint16_t>{0, 1, 1, 2, 2, 0}));
    EXPECT_EQ(driver.draws[1].primitives.primitiveType, EPT_TRIANGLES);
    EXPECT_EQ(driver.draws[1].indices, (std::vector<uint16_t>{0, 1, 2}));
    EXPECT_EQ(driver.draws[1].primitives.indexType, EIT_16BIT);
    ASSERT_EQ(driver.draws[1].vertices.size(), 3u);
    EXPECT_EQ(driver.draws[1].vertices[1].position, core::vector3df(1, 0, 0));
    EXPECT_EQ(driver.draws[1].vertices[2].color, red);
}

TEST_F(ImmediateDrawingTest, ABoxIsItsTwelveEdges) {
    driver.draw3DBox(core::aabbox3df(core::vector3df(-1, -2, -3), core::vector3df(1, 2, 3)), blue);
    ASSERT_EQ(driver.draws.size(), 1u);
    const SeeingDriver::Draw& box = driver.draws[0];
    // Twelve edges of two indices each make 24. Both sizes are asserted rather than expected,
    // because the loop below uses the indices to address the vertices.
    ASSERT_EQ(box.indices.size(), 24u);
    ASSERT_EQ(box.vertices.size(), 8u);
    // Every edge joins two corners that differ in exactly one coordinate.
    for (size_t i = 0; i < box.indices.size(); i += 2) {
        const core::vector3df& a = box.vertices[box.indices[i]].position;
        const core::vector3df& b = box.vertices[box.indices[i + 1]].position;
        // Corners (-1, -2, -3) and (1, -2, -3) differ in X alone and give 1. A diagonal across a
        // face would give 2, one through the box 3, and an edge from a corner to itself 0.
        EXPECT_EQ(int(a.X != b.X) + int(a.Y != b.Y) + int(a.Z != b.Z), 1) << "edge " << i / 2;
    }
    // Pins the order of the corners as well as their set: corner 5 has the largest X and Y and the
    // smallest Z.
    EXPECT_EQ(box.vertices[5].position, core::vector3df(1, 2, -3));
    EXPECT_EQ(box.vertices[6].color, blue);
}

TEST_F(ImmediateDrawingTest, TwoDimensionalLinesBecomeFloatPositions) {
    const core::vector2di points[] = {{1, 2}, {3, 4}, {5, 6}};
    // Two index pairs make two lines, from point 0 to 2 and from 2 to 1. The call therefore passes
    // 3 as the number of points and 2 as the number of lines, not of indices.
    const uint16_t indices[] = {0, 2, 2, 1};
    const SColor colors[] = {red, blue, red};
    driver.draw2DLines(points, indices, colors, 3, 2);
    ASSERT_EQ(driver.draws.size(), 1u);
    EXPECT_EQ(driver.draws[0].indices, (std::vector<uint16_t>(indices, indices + 4)));
    ASSERT_EQ(driver.draws[0].vertices.size(), 3u);
    EXPECT_EQ(driver.draws[0].vertices[2].position, core::vector3df(5, 6, 0));
    EXPECT_EQ(driver.draws[0].vertices[1].color, blue);
}

TEST_F(ImmediateDrawingTest, AFullScreenQuadIsDrawnUnderIdentityAndTheMatricesComeBack) {
    core::matrix4 world, view, projection;
    // The three translations differ, so restoring a matrix into the wrong slot would show in the
    // comparisons at the end.
    world.setTranslation(core::vector3df(1, 2, 3));
    view.setTranslation(core::vector3df(4, 5, 6));
    projection.setTranslation(core::vector3df(7, 8, 9));
    driver.setTransform(ETS_WORLD, world);
    driver.setTransform(ETS_VIEW, view);
    driver.setTransform(ETS_PROJECTION, projection);
    const SColor c1(1, 1, 1, 1), c2(2, 2, 2, 2), c3(3, 3, 3, 3), c4(4, 4, 4, 4);
    // Drops the log entries of the three setTransform calls above, so that the list compared at
    // the end starts with the quad's own calls.
    driver.calls.clear();
    driver.drawFullScreenQuad(c1, c2, c3, c4);
    ASSERT_EQ(driver.draws.size(), 1u);
    const SeeingDriver::Draw& quad = driver.draws[0];
    EXPECT_EQ(quad.world, core::matrix4());
    EXPECT_EQ(quad.view, core::matrix4());
    EXPECT_EQ(quad.projection, core::matrix4());
    EXPECT_EQ(quad.primitives.primitiveType, EPT_TRIANGLE_STRIP);
    EXPECT_EQ(quad.primitives.indexCount, 4u);
    ASSERT_EQ(quad.vertices.size(), 4u);
    // Strip order is lower left, upper left, lower right, upper right, with the colours in the
    // same order. Positions span -1 to 1 with Y upwards, while the second texture coordinate grows
    // downwards: Y -1 goes with 1 and Y 1 with 0.
    const SeenVertex expected[] = {{{-1, -1, 0}, c1, {0, 1}},
                                   {{-1, 1, 0}, c2, {0, 0}},
                                   {{1, -1, 0}, c3, {1, 1}},
                                   {{1, 1, 0}, c4, {1, 0}}};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(quad.vertices[i] == expected[i]) << "corner " << i;
    EXPECT_EQ(driver.getTransform(ETS_WORLD), world);
    EXPECT_EQ(driver.getTransform(ETS_VIEW), view);
    EXPECT_EQ(driver.getTransform(ETS_PROJECTION), projection);
    // Pins the order: three identity matrices, the draw, then the three old matrices. Just the
    // world entries carry a translation in the log, so the getTransform checks above are what
    // prove view and projection restored.
    EXPECT_EQ(driver.calls,
              (std::vector<std::string>{"setTransform world at (0, 0, 0)", "setTransform view",
                                        "setTransform projection", "draw type=4 first=0 count=4",
                                        "setTransform world at (1, 2, 3)", "setTransform view",
                                        "setTransform projection"}));
}

TEST_F(ImmediateDrawingTest, A2DQuadIsAStripFromTheLowerRightCornerWithItsCornersColoursAndCoordinates) {
    // Colours 0 to 3: top-left, bottom-left, bottom-right, top-right.
    const SColor colors[4] = {SColor(1, 1, 1, 1), SColor(2, 2, 2, 2), SColor(3, 3, 3, 3), SColor(4, 4, 4, 4)};
    const float texCoords[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    driver.draw2DQuad(core::recti(10, 20, 30, 60), texCoords, colors);
    ASSERT_EQ(driver.draws.size(), 1u);
    const SeeingDriver::Draw& quad = driver.draws[0];
    EXPECT_EQ(quad.primitives.primitiveType, EPT_TRIANGLE_STRIP);
    EXPECT_EQ(quad.primitives.indexBuffer, nullptr);
    ASSERT_EQ(quad.vertices.size(), 4u);
    // The coordinates are given as left, top, right, bottom. Vertex 0 is the lower right corner
    // (30, 60), so it takes 0.75 and 1.0 and colour 2; the strip goes on with upper right, lower
    // left and upper left.
    const SeenVertex expected[] = {{{30, 60, 0}, colors[2], {0.75f, 1.0f}},
                                   {{30, 20, 0}, colors[3], {0.75f, 0.5f}},
                                   {{10, 60, 0}, colors[1], {0.25f, 1.0f}},
                                   {{10, 20, 0}, colors[0], {0.25f, 0.5f}}};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(quad.vertices[i] == expected[i]) << "vertex " << i;
}

TEST_F(ImmediateDrawingTest, TheStandaloneNullDriverDrawsNothingAndSurvives) {
    const boost::intrusive_ptr<IVideoDriver> null = createNullDriver(nullptr);
    null->draw3DLine(core::vector3df(), core::vector3df(1, 1, 1), red, red);
    null->draw3DBox(core::aabbox3df(core::vector3df(), core::vector3df(1, 1, 1)), red);
    null->drawFullScreenQuad(red, red, red, red);
    EXPECT_EQ(null->getTransform(ETS_WORLD), core::matrix4());
}

// One row of the clipping table: the inputs, the expected return value, and the expected rectangle
// and coordinates afterwards. In the rows that are not visible, the expected results equal the
// inputs, so a rejected rectangle must come back unchanged.
struct ClipCase {
    const char* what;
    core::recti destination;
    core::recti clip;
    bool visible;
    core::recti clipped;
    float texCoords[4];
};

TEST(ClipTexturedRectangleTest, TheRectangleAndItsTextureCoordinatesShrinkTogether) {
    // For the lower quarter, the clip starts at 75 of a height of 100, so the upper coordinate
    // becomes 0.75; the clip's bottom at 200 lies beyond the rectangle and cuts nothing. A clip
    // that starts exactly at the right edge still counts as visible and leaves a rectangle of zero
    // width, while one starting a pixel further is rejected.
    const ClipCase cases[] = {
        {"left half", {0, 0, 100, 10}, {0, 0, 50, 10}, true, {0, 0, 50, 10}, {0, 0, 0.5f, 1}},
        {"right half", {0, 0, 100, 10}, {50, 0, 100, 10}, true, {50, 0, 100, 10}, {0.5f, 0, 1, 1}},
        {"lower quarter", {0, 0, 10, 100}, {0, 75, 10, 200}, true, {0, 75, 10, 100}, {0, 0.75f, 1, 1}},
        {"top half", {0, 0, 10, 100}, {-5, -5, 20, 50}, true, {0, 0, 10, 50}, {0, 0, 1, 0.5f}},
        {"touching the right edge",
         {0, 0, 100, 10},
         {100, 0, 200, 10},
         true,
         {100, 0, 100, 10},
         {1, 0, 1, 1}},
        {"one pixel further", {0, 0, 100, 10}, {101, 0, 200, 10}, false, {0, 0, 100, 10}, {0, 0, 1, 1}},
        {"above", {0, 20, 10, 30}, {0, 0, 10, 19}, false, {0, 20, 10, 30}, {0, 0, 1, 1}},
        {"inverted clip", {0, 0, 100, 10}, {60, 0, 40, 10}, false, {0, 0, 100, 10}, {0, 0, 1, 1}},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.what);
        core::recti destination = c.destination;
        float texCoords[4] = {0, 0, 1, 1};
        // Null stands for no corner colours, so just the rectangle and the coordinates are
        // adjusted here.
        EXPECT_EQ(IVideoDriver::clipTexturedRectangle(destination, texCoords, c.clip, nullptr), c.visible);
        EXPECT_EQ(destination, c.clipped);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(texCoords[i], c.texCoords[i]) << i;
    }
}

TEST(ClipTexturedRectangleTest, CutCornersTakeTheColourOfWhereTheCutFalls) {
    core::recti destination(0, 0, 100, 10);
    float texCoords[4] = {0, 0, 1, 1};
    // At (x0, y0), (x0, y1), (x1, y1), (x1, y0).
    SColor colors[4] = {SColor(0, 0, 0, 0), SColor(100, 100, 100, 100), SColor(201, 255, 0, 10),
                        SColor(255, 255, 255, 255)};
    ASSERT_TRUE(
        IVideoDriver::clipTexturedRectangle(destination, texCoords, core::recti(0, 0, 50, 10), colors));
    EXPECT_EQ(colors[0], SColor(0, 0, 0, 0));
    EXPECT_EQ(colors[1], SColor(100, 100, 100, 100));
    EXPECT_EQ(colors[3], SColor(127, 127, 127, 127)); // halfway to (x0, y0), truncated
    // Both neighbours along the cut edge count: (201 + 100) / 2 = 150.5 becomes 150 and (255 +
    // 100) / 2 = 177.5 becomes 177.
    EXPECT_EQ(colors[2], SColor(150, 177, 50, 55));   // halfway to (x0, y1)
}

// The 2D driver over a recording driver, drawing with the default renderers' materials.
class TwoDDriverTest : public lumoratest::EngineTest {
protected:
    // Must stay declared before driver2D, whose initializer uses it; members are initialized in
    // the order of their declaration.
    boost::intrusive_ptr<testsupport::RecordingVideoDriver> driver{new testsupport::RecordingVideoDriver()};
    boost::intrusive_ptr<C2DDriver> driver2D{new C2DDriver(driver)};
};

TEST_F(TwoDDriverTest, ImagesReachTheDriversRectangleInOpaqueWhiteByDefault) {
    // Copies the four colours and the clip while the call runs, as both arrive by pointer. A null
    // clip is noted as a rectangle of -1s, and colors must not be null because four entries are
    // read from it.
    struct ColorSeer : testsupport::RecordingVideoDriver {
        void draw2DRectangle(const core::recti& d, const core::recti& s, const SColor* colors,
                             const core::recti* clip) override {
            RecordingVideoDriver::draw2DRectangle(d, s, colors, clip);
            seen.assign(colors, colors + 4);
            clipSeen = clip ? *clip : core::recti(-1, -1, -1, -1);
        }
        std::vector<SColor> seen;
        core::recti clipSeen;
    };
    boost::intrusive_ptr<ColorSeer> seer(new ColorSeer());
    C2DDriver twoD(seer);
    // Null colours stand for opaque white, so the driver below still receives four real colours.
    // With no texture the untextured material is chosen, even though alpha is requested.
    twoD.draw2DImage(nullptr, core::recti(0, 0, 8, 8), core::recti(0, 0, 4, 4), nullptr, nullptr, true);
    EXPECT_EQ(seer->calls, (std::vector<std::string>{"setMaterial Unlit Non Textured Blend No Depth",
                                                     "draw2DRectangle (0, 0)-(8, 8) from (0, 0)-(4, 4)"}));
    EXPECT_EQ(seer->seen, std::vector<SColor>(4, SColor(255, 255, 255, 255)));
    const SColor given[4] = {SColor(1, 2, 3, 4), SColor(5, 6, 7, 8), SColor(9, 10, 11, 12),
                             SColor(13, 14, 15, 16)};
    const core::recti clip(1, 1, 2, 2);
    twoD.draw2DImage(nullptr, core::recti(0, 0, 8, 8), core::recti(0, 0, 4, 4), &clip, given, false);
    EXPECT_EQ(seer->seen, std::vector<SColor>(given, given + 4));
    EXPECT_EQ(seer->clipSeen, clip);
}

TEST_F(TwoDDriverTest, ATextureWithAnAlphaTextureIsDrawnWithTechniqueOneOfTheDefaultMaterialsUntilReset) {
    const boost::intrusive_ptr<testsupport::TextureDouble> colour(
        new testsupport::TextureDouble("colour", 8, 8));
    const boost::intrusive_ptr<testsupport::TextureDouble> alpha(
        new testsupport::TextureDouble("alpha", 8, 8));
    const boost::intrusive_ptr<testsupport::TextureDouble> plain(
        new testsupport::TextureDouble("plain", 8, 8));
    ASSERT_TRUE(colour->setAlphaTexture(alpha, 0));
    // The two choices are independent: useAlpha picks the material, and whether the texture has an
    // alpha texture attached picks technique 1 or 0. The four rows cover all combinations.
    const struct {
        ITexture* texture;
        bool useAlpha;
        const char* material;
        uint8_t technique;
    } cases[] = {
        {colour.get(), true, "Unlit Textured Blend Texture Alpha No Culling No Depth", 1},
        {colour.get(), false, "Unlit Textured Blend No Depth", 1},
        {plain.get(), true, "Unlit Textured Blend Texture Alpha No Culling No Depth", 0},
        {plain.get(), false, "Unlit Textured Blend No Depth", 0},
    };
    for (const auto& c : cases) {
        driver->calls.clear();
        driver2D->draw2DImage(c.texture, core::recti(0, 0, 8, 8), core::recti(0, 0, 8, 8), nullptr, nullptr,
                              c.useAlpha);
        const CMaterial* material =
            c.useAlpha ? driver2D->getAlphaTextureMaterial() : driver2D->getTexturedMaterial();
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(driver->calls.front(), std::string("setMaterial ") + c.material);
        EXPECT_EQ(material->getOwnTechnique(), c.technique) << c.material;
        // Both default effects have the technique, so it is the one drawn.
        ASSERT_NE(material->getRenderer()->getTechnique(1), nullptr) << c.material;
        EXPECT_EQ(material->getEffectiveTechnique(), material->getRenderer()->getTechnique(c.technique));
    }
    // The last rows of the loop left both materials at technique 0. This draw moves the alpha
    // material back to 1, so that reset has something to undo.
    driver2D->draw2DImage(colour.get(), core::recti(0, 0, 8, 8), core::recti(0, 0, 8, 8), nullptr, nullptr,
                          true);
    driver2D->reset();
    for (const CMaterial* material : {driver2D->getAlphaTextureMaterial(), driver2D->getTexturedMaterial()})
        EXPECT_EQ(material->getOwnTechnique(), 0) << material->getName();
}

TEST_F(TwoDDriverTest, TheFreeEntryNeedsTheDevicesTwoDDriver) {
    // The free function finds the 2D driver by way of the driver's device. Without a device, or
    // without any driver as in the second call, it has to return without drawing.
    draw2DImage(driver.get(), nullptr, core::recti(0, 0, 1, 1), core::recti(0, 0, 1, 1), nullptr, nullptr,
                false);
    EXPECT_TRUE(driver->calls.empty()) << "a driver without device has no 2D driver";
    draw2DImage(nullptr, nullptr, core::recti(0, 0, 1, 1), core::recti(0, 0, 1, 1), nullptr, nullptr, false);
}

TEST_F(TwoDDriverTest, ResetDrawsWhatIsBatchedFirst) {
    driver2D->reset();
    // The flush is requested even though nothing has been drawn, and it is the sole call reset
    // makes on the driver here.
    EXPECT_EQ(driver->calls, std::vector<std::string>{"flushBatch"});
}

} // namespace
