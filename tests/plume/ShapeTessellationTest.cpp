/*
 * Checks the path from a shape's outline to drawable triangles and line strips, and the cutting of
 * mask triangles against each other. Small helpers build outlines in twips, the tests pass them to
 * FinalShape or MeshSet, and the result is mostly judged by its covered area in square pixels
 * rather than by exact triangles, which the tessellator is free to choose. Some outlines are made
 * to exceed a limit on points, crossings, pieces or time, and must end in a single logged line
 * with the fill left out. The tests of time replace the process-wide millisecond clock and must
 * put it back.
 */
#include "plume/base/Clock.h"
#include "plume/render/FinalShape.h"
#include "plume/render/MaskIntersection.h"
#include "plume/render/MeshSet.h"
#include "plume/render/TesselatorAccepter.h"
#include "support/ElapsedMs.h"
#include "support/PlumeRecordingHost.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using plume::FinalShape;
using plume::MeshSet;
using plume::ShapeEdge;
using plume::ShapeGeometry;
using plume::ShapePath;

// An edge is a control point followed by its end point. A straight edge puts the control point on
// the end point.
ShapeEdge lineTo(float x, float y) {
    return {x, y, x, y};
}

// Builds a path that starts at (x, y), with a fill style on each side and a line style. Styles
// count from 1, and 0 means none.
ShapePath path(int left, int right, int line, float x, float y, std::vector<ShapeEdge> edges) {
    ShapePath p;
    p.leftFill = left;
    p.rightFill = right;
    p.line = line;
    p.ax = x;
    p.ay = y;
    p.edges = std::move(edges);
    return p;
}

// A closed axis-aligned square in twips.
ShapePath square(int fill, float x, float y, float side) {
    // With y pointing down, this order of corners runs clockwise and keeps the inside on the
    // right, which is why the fill goes in the right-hand slot.
    return path(0, fill, 0, x, y,
                {lineTo(x + side, y), lineTo(x + side, y + side), lineTo(x, y + side), lineTo(x, y)});
}

// The area the mesh's triangles cover, in square pixels.
double area(const plume::Mesh& mesh) {
    // Each triangle adds half the absolute cross product of two of its sides, so triangles of
    // opposite winding do not cancel, while overlapping ones count twice.
    double sum = 0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        // Points are stored as x, y pairs, so vertex n starts at element 2 * n.
        const float* a = &mesh.points[2 * mesh.indices[i]];
        const float* b = &mesh.points[2 * mesh.indices[i + 1]];
        const float* c = &mesh.points[2 * mesh.indices[i + 2]];
        sum += std::fabs((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1])) / 2;
    }
    return sum;
}

TEST(FinalShapeTest, AControlPointOnTheChordMidpointEmitsOnlyTheAnchor) {
    FinalShape shape(false, 0, 1);
    shape.begin(0, 0, false);
    // The control point (50, 0) is the middle of the chord, so the curve is flat and adds its end
    // point alone: two points with the start.
    shape.addCurve(0, 0, 50, 0, 100, 0);
    shape.endPiece();
    ASSERT_EQ(shape.segments().size(), 1u);
    ASSERT_EQ(shape.segments()[0].points.size(), 2u);
    EXPECT_EQ(shape.segments()[0].points[1].x, 100);
}

TEST(FinalShapeTest, AControlPointTwiceTheToleranceAwayIsSubdivided) {
    // Control 4 off the midpoint: the curve midpoint is 2 off, the sum 2 = twice the tolerance 1.
    FinalShape shape(false, 0, 1);
    shape.begin(0, 0, false);
    shape.addCurve(0, 0, 50, 4, 100, 0);
    shape.endPiece();
    EXPECT_GT(shape.segments()[0].points.size(), 2u);
}

TEST(FinalShapeTest, AToleranceOfZeroOrBelowCountsAsOne) {
    EXPECT_EQ(FinalShape(false, 0, 0).tolerance(), 1);
    EXPECT_EQ(FinalShape(true, 0, -3).tolerance(), 1);
    // A positive tolerance below 1 is kept; the fallback applies to zero and negative values only.
    EXPECT_EQ(FinalShape(false, 0, 0.25f).tolerance(), 0.25f);
}

TEST(FinalShapeTest, PiecesJoinWithinAFractionOfATwipOnly) {
    const struct {
        float gap;
        size_t segments;
    } cases[] = {{0.00005f, 1u}, {0.0002f, 2u}};
    for (const auto& c : cases) {
        FinalShape shape(false, 0, 1);
        shape.begin(1, 1, false);
        shape.lineTo(5, 1);
        shape.endPiece();
        // The gap is applied on both axes, so the second piece starts just off the first one's end
        // at (5, 1).
        shape.begin(5 + c.gap, 1 + c.gap, false);
        shape.lineTo(5, 5);
        shape.endPiece();
        // True means that segment 1 was joined to an earlier one. The joined segment stays in the
        // list, so the test removes it from a copy before counting.
        if (shape.mergeSegment(1)) {
            std::vector<FinalShape::Segment> left = shape.segments();
            left.erase(left.begin() + 1);
            EXPECT_EQ(left.size(), c.segments) << c.gap;
            // The points are (1, 1), (5, 1) and (5, 5): the shared end is kept once.
            EXPECT_EQ(left[0].points.size(), 3u);
        } else {
            EXPECT_EQ(shape.segments().size(), c.segments) << c.gap;
        }
    }
}

TEST(MeshSetTest, CoordinatesComeOutInPixels) {
    ShapeGeometry shape;
    shape.fillStyleCount = 1;
    // At 20 twips to the pixel, the corners from 20 to 40 twips land on 1 and 2 pixels.
    shape.paths.push_back(square(1, 20, 20, 20));
    MeshSet set;
    MeshSet::tesselate(&set, shape, 1);
    ASSERT_EQ(set.layers().size(), 1u);
    ASSERT_EQ(set.layers()[0].meshes.size(), 1u);
    const plume::Mesh& mesh = set.layers()[0].meshes[0];
    for (size_t i = 0; i < mesh.points.size(); ++i)
        EXPECT_TRUE(mesh.points[i] == 1 || mesh.points[i] == 2) << mesh.points[i];
    EXPECT_NEAR(area(mesh), 1, 1e-6);
}

TEST(MeshSetTest, TwoOpenPiecesMeetingEndToEndFillOneRegion) {
    ShapeGeometry shape;
    shape.fillStyleCount = 1;
    // The first piece ends at (200, 200), where the second begins, and the second ends at the
    // first one's start. Joined, they outline a square of 10 by 10 pixels.
    shape.paths.push_back(path(0, 1, 0, 0, 0, {lineTo(200, 0), lineTo(200, 200)}));
    shape.paths.push_back(path(0, 1, 0, 200, 200, {lineTo(0, 200), lineTo(0, 0)}));
    MeshSet set;
    MeshSet::tesselate(&set, shape, 1);
    ASSERT_EQ(set.layers()[0].meshes.size(), 1u);
    EXPECT_NEAR(area(set.layers()[0].meshes[0]), 100, 1e-4);
}

TEST(MeshSetTest, ASquareWithASquareHoleFillsTheRingOnly) {
    ShapeGeometry shape;
    shape.fillStyleCount = 1;
    shape.paths.push_back(square(1, 0, 0, 400));
    // The inner square runs the same way round as the outer one, so the hole comes from the two
    // overlapping and not from opposite directions.
    shape.paths.push_back(square(1, 100, 100, 200));
    MeshSet set;
    MeshSet::tesselate(&set, shape, 1);
    // 20 x 20 minus 10 x 10 pixels.
    EXPECT_NEAR(area(set.layers()[0].meshes[0]), 300, 1e-3);
}

TEST(MeshSetTest, LineStripsNeedAtLeastThreePoints) {
    const struct {
        std::vector<ShapeEdge> edges;
        size_t strips;
        // Zero points on a case with a strip means that the exact number is left open: a flattened
        // curve must only give more than three.
        size_t points;
    } cases[] = {
        {{lineTo(100, 0)}, 0, 0},
        {{lineTo(100, 0), lineTo(100, 100)}, 1, 3},
        {{ShapeEdge{50, 100, 100, 0}}, 1, 0},
        // Closed: the first point is kept and repeated at the end.
        {{lineTo(100, 0), lineTo(100, 100), lineTo(0, 0)}, 1, 4},
    };
    for (const auto& c : cases) {
        ShapeGeometry shape;
        shape.lineStyleCount = 1;
        shape.paths.push_back(path(0, 0, 1, 0, 0, c.edges));
        MeshSet set;
        MeshSet::tesselate(&set, shape, 1);
        ASSERT_EQ(set.layers()[0].lines.size(), c.strips);
        if (c.strips == 0) continue;
        const size_t points = set.layers()[0].lines[0].points.size() / 2;
        if (c.points > 0) {
            EXPECT_EQ(points, c.points);
        } else {
            EXPECT_GT(points, 3u);
        }
    }
}

TEST(MeshSetTest, ANewShapePathOpensALayer) {
    ShapeGeometry shape;
    shape.fillStyleCount = 2;
    shape.paths.push_back(square(1, 0, 0, 200));
    ShapePath second = square(2, 0, 0, 200);
    // The flag starts a new layer, so the two equal squares are tessellated apart. The styles
    // reported for the layers count from 0, one less than in the path.
    second.newShape = true;
    shape.paths.push_back(second);
    MeshSet set;
    MeshSet::tesselate(&set, shape, 1);
    ASSERT_EQ(set.layers().size(), 2u);
    ASSERT_EQ(set.layers()[0].meshStyles, std::vector<int>{0});
    ASSERT_EQ(set.layers()[1].meshStyles, std::vector<int>{1});
    // Both full squares: the second did not cancel the first.
    EXPECT_NEAR(area(set.layers()[0].meshes[0]), 100, 1e-4);
    EXPECT_NEAR(area(set.layers()[1].meshes[0]), 100, 1e-4);
}

TEST(MeshSetTest, AStyleIndexBeyondTheShapesStylesIsIgnored) {
    ShapeGeometry shape;
    shape.fillStyleCount = 1;
    shape.lineStyleCount = 1;
    shape.paths.push_back(path(7, 1, 9, 0, 0, {lineTo(100, 0), lineTo(100, 100), lineTo(0, 0)}));
    MeshSet set;
    MeshSet::tesselate(&set, shape, 1);
    EXPECT_EQ(set.layers()[0].meshes.size(), 1u);
    EXPECT_TRUE(set.layers()[0].lines.empty());
}

TEST(MeshSetTest, ATenThousandPointPolygonTessellatesWholly) {
    // A wavy ring of 10,000 points, more than the pool's first block holds.
    constexpr int kPoints = 10000;
    constexpr double kRadius = 2000, kWave = 100, kWaves = 50;
    std::vector<ShapeEdge> edges;
    for (int i = 1; i <= kPoints; ++i) {
        const double angle = 2 * M_PI * i / kPoints;
        const double radius = kRadius + kWave * std::sin(kWaves * angle);
        edges.push_back(lineTo(float(radius * std::cos(angle)), float(radius * std::sin(angle))));
    }
    ShapeGeometry shape;
    shape.fillStyleCount = 1;
    // The path starts at the end point of its last edge, so the ring closes on identical floats
    // and not on a rounded cosine.
    shape.paths.push_back(path(0, 1, 0, edges.back().ax, edges.back().ay, edges));
    MeshSet set;
    MeshSet::tesselate(&set, shape, 1);
    ASSERT_EQ(set.layers()[0].meshes.size(), 1u);
    const plume::Mesh& mesh = set.layers()[0].meshes[0];
    for (uint16_t index : mesh.indices)
        ASSERT_LT(index, mesh.pointCount());
    // The integral of r^2 / 2: pi (R^2 + W^2 / 2) square twips, 400 to the square pixel.
    const double expected = M_PI * (kRadius * kRadius + kWave * kWave / 2) / 400;
    EXPECT_NEAR(area(mesh), expected, expected * 1e-3);
}

// A circle of `points` straight edges around (0, 0), in twips.
ShapePath circle(int points, double radius) {
    std::vector<ShapeEdge> edges;
    for (int i = 1; i <= points; ++i) {
        const double angle = 2 * M_PI * i / points;
        edges.push_back(lineTo(float(radius * std::cos(angle)), float(radius * std::sin(angle))));
    }
    return path(0, 1, 0, edges.back().ax, edges.back().ay, edges);
}

TEST(MeshSetTest, AFillOfSeventyThousandPointsIsDrawnInBatchesOf16BitIndices) {
    constexpr double kRadius = 2000;
    ShapeGeometry shape;
    shape.fillStyleCount = 1;
    // One 16-bit index reaches 65,536 points, from 0 to 65535, so an outline of 70,000 needs a
    // second batch.
    shape.paths.push_back(circle(70000, kRadius));
    MeshSet set;
    MeshSet::tesselate(&set, shape, 1);
    const plume::MeshLayer& layer = set.layers()[0];
    ASSERT_GE(layer.meshes.size(), 2u) << "70,000 points do not fit one batch";
    double covered = 0;
    for (size_t m = 0; m < layer.meshes.size(); ++m) {
        const plume::Mesh& mesh = layer.meshes[m];
        // Every batch repeats the style it belongs to, since meshes and styles are matched by
        // position.
        EXPECT_EQ(layer.meshStyles[m], 0);
        ASSERT_LE(mesh.pointCount(), 65536);
        for (uint16_t index : mesh.indices)
            ASSERT_LT(index, mesh.pointCount());
        // The sum over the batches must equal the whole polygon, which shows that no triangle is
        // lost or drawn twice where one batch ends and the next begins.
        covered += area(mesh);
    }
    // The 70,000-gon's area, r^2 n sin(2 pi / n) / 2, in square pixels (400 square twips each).
    const double expected = kRadius * kRadius * 70000 * std::sin(2 * M_PI / 70000) / 2 / 400;
    EXPECT_NEAR(covered, expected, expected * 1e-4);
}

// A star of n points, each joined to the one n / 2 - 1 on: nearly every pair of its edges crosses.
ShapePath star(int points, double radius) {
    std::vector<ShapeEdge> edges;
    for (int i = 1; i <= points; ++i) {
        // The product needs 64 bits: 100,000 * 49,999 is about 5 billion. With 1,000 points the
        // step is 499, so edge 3 ends at point 1497 % 1000 = 497. The step shares no factor with
        // the sizes used here, so each point is visited once.
        const double angle = 2 * M_PI * double((int64_t(i) * (points / 2 - 1)) % points) / points;
        edges.push_back(lineTo(float(radius * std::cos(angle)), float(radius * std::sin(angle))));
    }
    return path(0, 1, 0, edges.back().ax, edges.back().ay, edges);
}

// One outline that must be refused, with the flattening tolerance it is given and the exact line
// expected in the log.
struct Refused {
    const char* name;
    ShapePath path;
    float tolerance;
    const char* line;
};

// Each outline would keep GLU (or the curve flattening) busy for minutes: it is refused at once, within
// milliseconds (seconds under a sanitizer on a busy machine). The shape's own clock is held still, so
// that a slow refusal adds no line of the shape's time.
TEST(MeshSetTest, OutlinesPastTheBudgetAreRefusedWithALine) {
    constexpr int64_t kRefusedWithinMs = 10000;
    std::vector<ShapeEdge> zigzag;
    // Each of the 19,999 edges crosses the full width while y rises by 1. With the start point
    // that makes the 20,000 points named in the message.
    for (int i = 1; i < 20000; ++i)
        zigzag.push_back(lineTo(i % 2 ? 20000.0f : 0.0f, float(i)));
    std::vector<ShapeEdge> arches; // flattened to a millionth of a twip: some 12,000 points each
    // Each arch rises from the base line and returns to it 100,000 twips further on. A hundred of
    // them at some 12,000 points each come to about 1.2 million, far over the limit of 262,144.
    for (int i = 0; i < 100; ++i)
        arches.push_back({(i + 0.5f) * 1e5f, 1e5f, (i + 1) * 1e5f, 0});
    arches.push_back(lineTo(0, 0));
    const Refused cases[] = {
        {"crossing", star(100000, 10000), 1,
         "error: a fill of 100000 points is not drawn: too many of its edges overlap\n"},
        {"a thousand crossing", star(1000, 10000), 1,
         "error: a fill of 1000 points is not drawn: its edges cross too often\n"},
        {"overlapping", path(0, 1, 0, 0, 0, zigzag), 1,
         "error: a fill of 20000 points is not drawn: too many of its edges overlap\n"},
        {"fine curves", path(0, 1, 0, 0, 0, arches), 1e-6f,
         "error: a fill of more than 262144 points is not drawn\n"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::PlumeRecordingHost host;
        ShapeGeometry shape;
        shape.fillStyleCount = 1;
        shape.paths.push_back(c.path);
        MeshSet set;
        // The elapsed time is read from another clock, because the shape's own clock stands still
        // during the call.
        const int64_t start = twf::getMicroseconds();
        plume::setMillisecondClock([] { return int64_t(0); });
        MeshSet::tesselate(&set, shape, c.tolerance);
        // The clock is put back before the checks: a failed ASSERT returns at once and would leave
        // the frozen clock to later tests.
        plume::setMillisecondClock(nullptr);
        EXPECT_LT(testsupport::elapsedMs(start), kRefusedWithinMs);
        EXPECT_TRUE(set.layers()[0].meshes.empty());
        ASSERT_EQ(host.lines.size(), 1u);
        EXPECT_EQ(host.lines[0].text, c.line);
    }
}

TEST(MeshSetTest, AFillOfTooManyPiecesIsRefused) {
    testsupport::PlumeRecordingHost host;
    ShapeGeometry shape;
    shape.fillStyleCount = 1;
    // Each piece ends 5 twips away from the next one's start on both axes, far beyond the joining
    // distance, so all 5,000 stay separate.
    for (int i = 0; i < 5000; ++i) // open pieces, none touching another
        shape.paths.push_back(path(0, 1, 0, float(10 * i), 0, {lineTo(float(10 * i + 5), 5)}));
    MeshSet set;
    MeshSet::tesselate(&set, shape, 1);
    EXPECT_TRUE(set.layers()[0].meshes.empty());
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.lines[0].text, "error: a fill in 5000 pieces is not drawn: more than 4096\n");
}

int64_t slowClockMs = 0;

// Successive reads give 600, 1200 and 1800, so the third is already 1200 ms after the first. Only
// the differences matter, so the starting value does not.
int64_t slowClock() {
    return slowClockMs += 600;
}

// Each read of the clock says 600 ms passed: the first style is drawn, the second is past the second the
// shape may take.
TEST(MeshSetTest, AShapeThatTakesTooLongDrawsNoMoreOfItsStyles) {
    testsupport::PlumeRecordingHost host;
    ShapeGeometry shape;
    shape.fillStyleCount = 2;
    shape.paths = {square(1, 0, 0, 100), square(2, 200, 0, 100)};
    MeshSet set;
    plume::setMillisecondClock(&slowClock);
    MeshSet::tesselate(&set, shape, 1);
    plume::setMillisecondClock(nullptr);
    ASSERT_EQ(set.layers()[0].meshes.size(), 1u);
    EXPECT_EQ(set.layers()[0].meshStyles[0], 0);
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.lines[0].text,
              "error: a shape took more than 1000 ms to tessellate; the rest of it is not drawn\n");
}

bool inside(const float* a, const float* b, const float* c, double x, double y) {
    auto side = [x, y](const float* p, const float* q) {
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0]);
    };
    // The three cross products tell on which side of each edge the point lies. It is inside when
    // none disagrees in sign, whichever way the triangle is wound; a point on an edge counts as
    // inside.
    const double s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
    return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
}

// The area a triangle list covers (overdraw counted once), sampled on a grid of 0.1 over 0 .. 40.
double coveredArea(const std::vector<float>& triangles) {
    constexpr double kStep = 0.1;
    constexpr int kSteps = 400;
    int covered = 0;
    for (int i = 0; i < kSteps; ++i) {
        for (int j = 0; j < kSteps; ++j) {
            // Samples sit at the centres of the grid cells, at 0.05, 0.15 and so on, and each one
            // found covered stands for 0.01 of area.
            const double x = (i + 0.5) * kStep, y = (j + 0.5) * kStep;
            for (size_t t = 0; t + 6 <= triangles.size(); t += 6) {
                const float *a = &triangles[t], *b = &triangles[t + 2], *c = &triangles[t + 4];
                const double twice = (b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]);
                // Triangles without area are skipped first: with three equal corners all the cross
                // products are 0, and inside would accept every sample.
                if (twice != 0 && inside(a, b, c, x, y)) {
                    ++covered;
                    // One covering triangle is enough, so overlapping triangles do not count a
                    // sample twice.
                    break;
                }
            }
        }
    }
    return covered * kStep * kStep;
}

TEST(MaskIntersectionTest, TwoTrianglesKeepOnlyTheirCommonArea) {
    const std::vector<float> a = {0, 0, 10, 0, 0, 10};
    const struct {
        std::vector<float> parent;
        double area;
    } cases[] = {
        // The same triangle: all of it (one three-point fan).
        {{0, 0, 10, 0, 0, 10}, 50},
        // The square's other half: the quarter below its centre.
        {{0, 0, 10, 0, 10, 10}, 25},
        // Wound the other way: the same area.
        {{10, 10, 10, 0, 0, 0}, 25},
        // Apart: nothing.
        {{20, 20, 30, 20, 20, 30}, 0},
        // No parent triangle: nothing.
        {{}, 0},
    };
    // The winding rule keeps regions wound at least twice in either direction, which is where both
    // triangles lie. Triangles of opposite winding would add up to 0 there, so the reversed case
    // checks that direction does not matter. One accepter serves all the cases, so nothing may
    // carry over from one to the next.
    plume::TesselatorAccepter mask(plume::TesselatorAccepter::STRIP, GLU_TESS_WINDING_ABS_GEQ_TWO);
    for (const auto& c : cases) {
        std::vector<float> out;
        plume::intersectMaskTriangles(&mask, a, c.parent, &out);
        // The output is a plain triangle list: three points of two floats each, so six floats to a
        // triangle.
        EXPECT_EQ(out.size() % 6, 0u);
        // The margin of 2 leaves room for the error of sampling on a grid.
        EXPECT_NEAR(coveredArea(out), c.area, 2) << c.area;
    }
}

} // namespace
