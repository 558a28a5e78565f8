// Morph shapes: reading both shapes from one tag, interpolating the working copy and its one cached mesh
// set per definition.
#include "MovieFixture.h"

#include "plume/base/Matrix.h"
#include "plume/display/GenericCharacter.h"
#include "plume/shapes/MorphShapeCharacterDef.h"
#include "support/PlumeRecordingRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using plume::MorphShapeCharacterDef;

constexpr uint8_t kRed[4] = {255, 0, 0, 255};
constexpr uint8_t kBlue[4] = {0, 0, 255, 255};

// The deltas are in twips and relative to where the previous edge ended, as in the file format, so
// 400 is 20 px.
swf::ShapeRecord edge(int32_t dx, int32_t dy) {
    swf::ShapeRecord r;
    r.kind = swf::ShapeRecord::STRAIGHT;
    r.x = dx;
    r.y = dy;
    return r;
}

class MorphShapeTest : public plumetest::MovieTest {
protected:
    // The counter gives each movie of a test its own path, so a second read is not served under
    // the first one's name. A failed load is recorded here but does not stop the test, and the
    // null comes back, so callers assert on the result before using it.
    MorphShapeCharacterDef* read(const swf::MorphShape& morph) {
        swf::SwfWriter movie;
        movie.tags.defineMorphShape(morph);
        movie.tags.showFrame();
        movie.tags.end();
        plume::MovieDefImpl* def = load(movie.write(), "morph" + std::to_string(++movies) + ".swf");
        plume::CharacterDef* character = def ? def->getCharacterDef(morph.id) : nullptr;
        EXPECT_TRUE(character);
        return static_cast<MorphShapeCharacterDef*>(character);
    }
    // A 10 px square growing to 20 px, red to blue, with a line of widths 3 and 4 (twips).
    static swf::MorphShape growingSquare(int code) {
        swf::MorphShape morph = swf::MorphShape::rectangles(code, 1, swf::Rect{0, 200, 0, 200},
                                                            swf::Rect{0, 400, 0, 400}, kRed, kBlue);
        swf::MorphLineStyle line;
        line.startWidth = 3;
        line.endWidth = 4;
        std::copy(kRed, kRed + 4, line.startRgba);
        std::copy(kBlue, kBlue + 4, line.endRgba);
        morph.lines.push_back(line);
        // Style numbers in shape records count from 1, with 0 for no line, so 1 picks the entry
        // just pushed into lines.
        morph.startRecords[0].line = 1;
        return morph;
    }
    // Puts the morph on screen at a ratio from 0 to 1. The instance is made on the first call and
    // kept, so a test that turns to another definition must clear it first. The matrix and ratio
    // have to be set before display, which reads them from the instance.
    void show(MorphShapeCharacterDef* morph, float ratio, float scale = 1) {
        if (!instance) instance = player->createGenericCharacter(morph, nullptr, 1);
        plume::Matrix m;
        m.a = m.d = scale;
        instance->setMatrix(m);
        instance->setRatio(ratio);
        morph->display(instance.get());
    }

    testsupport::PlumeRecordingRenderer renderer;
    plume::smart_ptr<plume::GenericCharacter> instance;
    int movies = 0;
};

TEST_F(MorphShapeTest, BothShapesComeFromOneTagWithLineWidthsInTheFilesUnits) {
    // 46 is DefineMorphShape and 84 DefineMorphShape2, whose line styles are laid out differently,
    // so both parsers have to give the same result.
    for (int code : {46, 84}) {
        SCOPED_TRACE(code);
        MorphShapeCharacterDef* morph = read(growingSquare(code));
        ASSERT_TRUE(morph);
        ASSERT_EQ(morph->startShape().fillStyles().size(), 1u);
        ASSERT_EQ(morph->endShape().fillStyles().size(), 1u);
        EXPECT_EQ(morph->startShape().fillStyles()[0].color.r, 255);
        EXPECT_EQ(morph->endShape().fillStyles()[0].color.b, 255);
        ASSERT_EQ(morph->endShape().lineStyles().size(), 1u);
        EXPECT_EQ(morph->startShape().lineStyles()[0].width, 3) << "twips, not pixels";
        EXPECT_EQ(morph->endShape().lineStyles()[0].width, 4);
        plume::Rect end;
        morph->endShape().getBound(&end);
        // Bounds are converted to pixels, 400 twips / 20 = 20, while the line widths above stay in
        // twips.
        EXPECT_EQ(end.xMax, 20);
        ASSERT_EQ(morph->endShape().geometry().paths.size(), 1u);
        EXPECT_EQ(morph->endShape().geometry().paths[0].edges.size(), 4u);
        // -1 lies outside the range of real ratios, so the first display can't mistake its ratio
        // for the cached one.
        EXPECT_EQ(morph->lastRatio(), -1);
    }
}

TEST_F(MorphShapeTest, HalfWayTheWidthIsRoundedUpTheColourMixedAndTheFillsSwapped) {
    MorphShapeCharacterDef* morph = read(growingSquare(46));
    ASSERT_TRUE(morph);
    show(morph, 0.5f);
    ASSERT_FALSE(renderer.lineWidths.empty());
    // The width is 3 + 0.5 * (4 - 3) = 3.5, and adding 0.5 before the cut to an integer gives 4.
    EXPECT_EQ(renderer.lineWidths.back(), 4) << "3.5 + 0.5 truncated";
    EXPECT_EQ(renderer.linesStartingWith("lineStyleColor"),
              std::vector<std::string>{"lineStyleColor 128,0,128,255"});
    const auto& path = morph->geometry().paths[0];
    EXPECT_EQ(path.leftFill, 1) << "the start path's fill 1 is the working copy's fill 0";
    EXPECT_EQ(path.rightFill, 0);
    // Edge 1 ends at the corner (200, 200) in the start shape and (400, 400) in the end shape.
    // Half way is 300, still in twips, whereas the bound below is in pixels: (10 + 20) / 2 = 15.
    EXPECT_EQ(path.edges[1].ax, 300);
    EXPECT_EQ(path.edges[1].ay, 300);
    plume::Rect bound;
    morph->getBound(&bound);
    EXPECT_EQ(bound.xMax, 15);
}

TEST_F(MorphShapeTest, TheSameRatioReusesTheOneSetEvenAfterAZoom) {
    MorphShapeCharacterDef* morph = read(growingSquare(46));
    ASSERT_TRUE(morph);
    show(morph, 0.25f);
    EXPECT_EQ(morph->tessellationCount(), 1) << "the first display always tessellates";
    // An eightfold zoom alone must not build a new mesh, because the cache is keyed by the ratio
    // and not by the scale.
    show(morph, 0.25f, 8);
    EXPECT_EQ(morph->tessellationCount(), 1);
    // A new ratio replaces the cached set, so the count rises by one and lastRatio follows.
    show(morph, 0.75f, 8);
    EXPECT_EQ(morph->tessellationCount(), 2);
    EXPECT_EQ(morph->lastRatio(), 0.75f);
}

TEST_F(MorphShapeTest, EdgesWithoutAPartnerInTheEndShapeKeepTheirStartValues) {
    swf::MorphShape morph = growingSquare(46);
    // The end shape: an empty path (a move only), then two edges in a second path.
    morph.endRecords.resize(1);
    // The move opens a second path at (100, 100), so the two edges after it end at (500, 100) and
    // (500, 500). Edges are paired across path borders: the empty first path must not use up a
    // start edge.
    swf::ShapeRecord move;
    move.move = true;
    move.x = move.y = 100;
    morph.endRecords.push_back(move);
    morph.endRecords.push_back(edge(400, 0));
    morph.endRecords.push_back(edge(0, 400));
    // The local variable hides the fixture's method of the same name, hence the call through this.
    MorphShapeCharacterDef* read = this->read(morph);
    ASSERT_TRUE(read);
    show(read, 0.5f);
    const auto& edges = read->geometry().paths[0].edges;
    ASSERT_EQ(edges.size(), 4u);
    EXPECT_EQ(edges[0].ax, (200 + 500) / 2) << "paired with the first end edge";
    EXPECT_EQ(edges[1].ay, (200 + 500) / 2);
    EXPECT_EQ(edges[2].ax, 0) << "no end edge left: the start edge";
    EXPECT_EQ(edges[3].ay, 0);

    swf::MorphShape noEnd = growingSquare(46);
    noEnd.id = 2;
    noEnd.endRecords.clear();
    MorphShapeCharacterDef* lone = this->read(noEnd);
    ASSERT_TRUE(lone);
    // The kept instance belongs to the first morph, so it is dropped to let show() make one for
    // this definition.
    instance = nullptr;
    show(lone, 0.5f);
    // With no end records the corner stays at 200. Blending with a missing edge taken as zero
    // would give 100.
    EXPECT_EQ(lone->geometry().paths[0].edges[1].ax, 200);
}

TEST_F(MorphShapeTest, AMorphShape2LineWithAFillDrawsOpaqueWhite) {
    swf::MorphShape morph = growingSquare(84);
    // A fill takes the place of the line's plain colours in the tag, and join 2 adds a miter limit
    // field. The reader has to consume both exactly, or the shape records behind them would be
    // read from the wrong position.
    morph.lines[0].hasFill = true;
    morph.lines[0].join = 2; // with a miter limit
    morph.lines[0].fill.type = 0x10;
    morph.lines[0].fill.gradients.resize(2);
    MorphShapeCharacterDef* read = this->read(morph);
    ASSERT_TRUE(read);
    show(read, 0.5f);
    EXPECT_EQ(renderer.linesStartingWith("lineStyleColor"),
              std::vector<std::string>{"lineStyleColor 255,255,255,255"});
    EXPECT_EQ(read->startShape().geometry().paths.size(), 1u) << "the edges after the skipped fill are read";
}

} // namespace
