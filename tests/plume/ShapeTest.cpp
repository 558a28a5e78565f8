/*
 * Writes small movies in memory, loads them through the fixture and checks the shape definition
 * that comes back. Some tests look at what was read, such as styles, bound, paths and hit tests;
 * others draw the shape at chosen scales and read its mesh tolerances and the lines the renderer
 * recorded. A definition is asserted non-null before use, since read gives null when the movie
 * fails to load.
 */
#include "MovieFixture.h"

#include "plume/base/CxForm.h"
#include "plume/base/Matrix.h"
#include "plume/display/GenericCharacter.h"
#include "plume/movie/BitmapCharacter.h"
#include "plume/render/BitmapInfo.h"
#include "plume/shapes/ShapeCharacterDef.h"
#include "support/PlumeRecordingRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plume::ShapeCharacterDef;

constexpr uint8_t kRedRgba[4] = {255, 0, 0, 255};

class ShapeTest : public plumetest::MovieTest {
protected:
    // The shape of id 1 of a movie holding only it.
    ShapeCharacterDef* read(const swf::Shape& shape) {
        swf::SwfWriter movie;
        movie.tags.defineShape(shape);
        movie.tags.showFrame();
        movie.tags.end();
        plume::MovieDefImpl* def = load(movie.write());
        return def ? static_cast<ShapeCharacterDef*>(def->getCharacterDef(shape.id)) : nullptr;
    }
    // The square 20-60 px of DefineShape3.
    ShapeCharacterDef* square() {
        // Shape coordinates are twips, 20 to a pixel, in the order xMin, xMax, yMin, yMax: 400 /
        // 20 = 20 and 1200 / 20 = 60.
        return read(swf::Shape::filledRectangle(32, 1, swf::Rect{400, 1200, 400, 1200}, kRedRgba));
    }
    void draw(ShapeCharacterDef* shape, float scale) {
        plume::Matrix m;
        m.a = m.d = scale;
        shape->displayWithStyles(m, plume::CxForm(), 1.0f, shape->fillStyles(), shape->lineStyles());
    }
    static swf::ShapeRecord edge(int32_t dx, int32_t dy) {
        swf::ShapeRecord r;
        r.kind = swf::ShapeRecord::STRAIGHT;
        r.x = dx;
        r.y = dy;
        return r;
    }

    testsupport::PlumeRecordingRenderer renderer;
};

TEST_F(ShapeTest, ARectangleReadsItsStyleBoundAndPath) {
    ShapeCharacterDef* shape = square();
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->fillStyles().size(), 1u);
    EXPECT_EQ(shape->fillStyles()[0].color.r, 255);
    EXPECT_EQ(shape->fillStyles()[0].color.g, 0);
    plume::Rect bound;
    shape->getBound(&bound);
    EXPECT_EQ(bound.xMin, 20);
    EXPECT_EQ(bound.yMax, 60);
    const auto& paths = shape->geometry().paths;
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].rightFill, 1);
    ASSERT_EQ(paths[0].edges.size(), 4u);
    // Edges stay in twips while the bound is in pixels, so the far corner is 1200 here and 60
    // above.
    EXPECT_EQ(paths[0].edges[1].ax, 1200);
    EXPECT_EQ(paths[0].edges[1].ay, 1200);
    EXPECT_TRUE(shape->pointTestLocal(30, 40));
    EXPECT_FALSE(shape->pointTestLocal(70, 40)) << "outside the bound";
}

TEST_F(ShapeTest, AScaleBandReusesItsMeshSet) {
    ShapeCharacterDef* shape = square();
    ASSERT_NE(shape, nullptr);
    draw(shape, 1);
    draw(shape, 2);
    draw(shape, 2.5f);
    // Drawing at scale s allows an error of 1 / s, and a new set gets 0.75 of that: 0.75 at scale
    // 1, 0.375 at scale 2. Scale 2.5 allows 0.4, which the 0.375 set still meets, so no third set
    // is made.
    EXPECT_EQ(shape->meshTolerances(), (std::vector<float>{0.75f, 0.375f}));
    draw(shape, 1);
    EXPECT_EQ(shape->meshTolerances().size(), 2u);
    EXPECT_EQ(renderer.linesStartingWith("drawTriangleList").size(), 4u);
    EXPECT_EQ(renderer.linesStartingWith("fillStyleColor 0 255,0,0,255").size(), 4u);
}

TEST_F(ShapeTest, ThreeTimesTheToleranceStillUsesTheSet) {
    ShapeCharacterDef* shape = square();
    ASSERT_NE(shape, nullptr);
    draw(shape, 1);         // tolerance 0.75
    draw(shape, 1 / 2.25f); // error 2.25 = 3 x 0.75
    EXPECT_EQ(shape->meshTolerances().size(), 1u);
    // This allows an error of 2.3, just over 3 x 0.75 = 2.25, so a coarser set is added.
    draw(shape, 1 / 2.3f);
    EXPECT_EQ(shape->meshTolerances().size(), 2u);
}

TEST_F(ShapeTest, AZeroScaleDrawsNothing) {
    ShapeCharacterDef* shape = square();
    ASSERT_NE(shape, nullptr);
    draw(shape, 1e-7f);
    EXPECT_TRUE(shape->meshTolerances().empty());
    EXPECT_TRUE(renderer.lines.empty());
}

TEST_F(ShapeTest, AFillIndexPastTheStylesMeansNone) {
    swf::Shape shape = swf::Shape::filledRectangle(32, 1, swf::Rect{0, 400, 0, 400}, kRedRgba);
    shape.fills.push_back(shape.fills[0]);
    // Fill indices count from 1 and 0 means no fill, so two styles allow 1 and 2. Index 9 becomes
    // 0: the path stays but sets no fill colour when drawn.
    shape.records[0].fill1 = 9;
    ShapeCharacterDef* read9 = read(shape);
    ASSERT_NE(read9, nullptr);
    ASSERT_EQ(read9->fillStyles().size(), 2u);
    ASSERT_EQ(read9->geometry().paths.size(), 1u);
    EXPECT_EQ(read9->geometry().paths[0].rightFill, 0);
    draw(read9, 1);
    EXPECT_TRUE(renderer.linesStartingWith("fillStyleColor").empty());
}

TEST_F(ShapeTest, StyleCountsExtendAsEachTagAllows) {
    swf::Shape shape;
    shape.code = 2;
    // 255 is the count byte that can announce a 16-bit count. Taking two more bytes for the fills
    // here would shift all that follows, so the line count also shows that the fills were read to
    // their exact end.
    shape.fills.resize(255);
    shape.lines.resize(255);
    ShapeCharacterDef* read255 = read(shape);
    ASSERT_NE(read255, nullptr);
    EXPECT_EQ(read255->fillStyles().size(), 255u) << "DefineShape: no UI16 after 255";
    EXPECT_EQ(read255->lineStyles().size(), 255u) << "a UI16 after 255 for every tag";
}

TEST_F(ShapeTest, AFillChangeWithoutIndexBitsKeepsThePath) {
    swf::Shape shape;
    shape.code = 22;
    swf::ShapeRecord start;
    start.move = true;
    shape.records = {start, edge(200, 0)};
    // With no styles the index fields have no bits, so the change says nothing new; opening a path
    // for it would split the two edges.
    swf::ShapeRecord change;
    change.fill0 = 0; // fill index fields of 0 bits
    shape.records.push_back(change);
    shape.records.push_back(edge(0, 200));
    ShapeCharacterDef* read0 = read(shape);
    ASSERT_NE(read0, nullptr);
    ASSERT_EQ(read0->geometry().paths.size(), 1u);
    EXPECT_EQ(read0->geometry().paths[0].edges.size(), 2u);
}

TEST_F(ShapeTest, WithoutPathsTheBoundIsInverted) {
    swf::Shape shape;
    ShapeCharacterDef* empty = read(shape);
    ASSERT_NE(empty, nullptr);
    empty->computeBound();
    plume::Rect bound;
    empty->getBound(&bound);
    // With nothing to enclose, the minimum stays above the maximum, so no point can lie inside.
    EXPECT_EQ(bound.xMin, 5e8f);
    EXPECT_EQ(bound.xMax, -5e8f);
    EXPECT_FALSE(empty->pointTestLocal(0, 0));
}

TEST_F(ShapeTest, ABitmapCharacterCoversItsImageEdgesIncluded) {
    plume::smart_ptr<plume::BitmapCharacter> bitmap(
        new plume::BitmapCharacter(player.get(), plume::createPlaceholderBitmapInfo(64, 32)));
    plume::Rect bound;
    bitmap->getBound(&bound);
    EXPECT_EQ(bound.xMax, 64);
    EXPECT_EQ(bound.yMax, 32);
    EXPECT_TRUE(bitmap->pointTestLocal(64, 32));
    EXPECT_FALSE(bitmap->pointTestLocal(64.5f, 0));
    plume::smart_ptr<plume::Character> shown(player->createGenericCharacter(bitmap.get(), nullptr, 1));
    shown->display();
    EXPECT_EQ(renderer.lines, (std::vector<std::string>{"fillStyleBitmap 0 wrap 1", "drawTriangleList 4 6"}));
}

} // namespace
