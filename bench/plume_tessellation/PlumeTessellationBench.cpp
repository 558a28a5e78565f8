// Shape and mask tessellation: 500 curved shapes through MeshSet::tesselate, and a 200-triangle mask
// intersected with the 200 triangles of its parent, each against the same polygons through bare GLU.
// The difference is what flattening, merging and the accepters add to the tessellator itself.
#include "plume/render/FinalShape.h"
#include "plume/render/MaskIntersection.h"
#include "plume/render/MeshSet.h"
#include "plume/render/TesselatorAccepter.h"
#include "support/TriangleFan.h"

#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <deque>
#include <vector>

namespace {

// Two pairs of benchmarks time the same geometry by two routes. The shape pair draws on
// curvedShape, and the bare route flattens the curves before its timed loop, so that loop holds
// GLU work alone. The mask pair makes its two triangle lists up front and clips one against the
// other. Both bare routes get their tessellator from bareTessellator, whose callbacks count the
// emitted vertices and drop the geometry.
constexpr int kShapes = 500;
constexpr int kMaskTriangles = 200;
constexpr float kShapeRadius = 400; // twips
// With anchors at radius 400 and controls at 520, the middle of an edge lies about 445 from the
// centre, so the edges bulge beyond the circle.
constexpr float kCurveBulge = 1.3f;
constexpr int kShapeEdges = 8;

// A closed shape of quadratic edges around a circle, shifted by `index` so no two are alike.
plume::ShapeGeometry curvedShape(int index) {
    plume::ShapeGeometry shape;
    shape.fillStyleCount = 1;
    plume::ShapePath path;
    path.rightFill = 1;
    // Shapes sit on a grid of 25 columns, 40 apart: index 27 gives ox 80 and oy 40.
    const float ox = float(index % 25) * 40, oy = float(index / 25) * 40;
    // `k` counts sixteenths of a turn: even values are anchors on the circle, odd ones the control
    // points between them.
    auto at = [&](int k, float r, float* x, float* y) {
        const double angle = 2 * M_PI * k / (2 * kShapeEdges);
        *x = ox + float(r * std::cos(angle));
        *y = oy + float(r * std::sin(angle));
    };
    at(0, kShapeRadius, &path.ax, &path.ay);
    for (int e = 0; e < kShapeEdges; ++e) {
        plume::ShapeEdge edge;
        at(2 * e + 1, kShapeRadius * kCurveBulge, &edge.cx, &edge.cy);
        // The last edge asks for k = 16, a full turn, which brings the outline back to its start
        // up to rounding.
        at(2 * e + 2, kShapeRadius, &edge.ax, &edge.ay);
        path.edges.push_back(edge);
    }
    shape.paths.push_back(path);
    return shape;
}

// `data` is the pointer given to gluTessBeginPolygon, so each polygon drawn with this callback
// must pass an int there.
void GLAPIENTRY countVertex(void*, void* data) {
    ++*static_cast<int*>(data);
}
// The primitive kind is ignored, so the count is of vertices over fans, strips and separate
// triangles alike, not of triangles.
void GLAPIENTRY ignoreBegin(GLenum, void*) {}
void GLAPIENTRY ignoreEnd(void*) {}
// GLU calls this where edges cross or points merge, and later hands the pointer in `out` to the
// vertex callback. The point must therefore outlive this call; each has a heap buffer of its own,
// which stays put as more are added.
void GLAPIENTRY combineInto(GLdouble c[3], void* [4], GLfloat[4], void** out, void* data) {
    static std::deque<std::vector<double>> extra;
    extra.push_back({c[0], c[1], c[2]});
    *out = extra.back().data();
}

using Callback = void(GLAPIENTRY*)();

// The caller owns the result and frees it with gluDeleteTess. The casts are needed because GLU
// takes callbacks of different signatures through one function pointer type.
GLUtesselator* bareTessellator(GLenum winding) {
    GLUtesselator* tess = gluNewTess();
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, winding);
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<Callback>(ignoreBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(countVertex));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<Callback>(ignoreEnd));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(combineInto));
    return tess;
}

void BM_CurvedShapesThroughMeshSet(benchmark::State& state) {
    std::vector<plume::ShapeGeometry> shapes;
    for (int i = 0; i < kShapes; ++i)
        shapes.push_back(curvedShape(i));
    for (auto _ : state) {
        for (const plume::ShapeGeometry& shape : shapes) {
            // The set's construction and destruction fall inside the timed loop, once for each
            // shape.
            plume::MeshSet set;
            plume::MeshSet::tesselate(&set, shape, 1);
            benchmark::DoNotOptimize(set.layers().data());
        }
    }
}
BENCHMARK(BM_CurvedShapesThroughMeshSet)->Unit(benchmark::kMillisecond);

// The same outlines, flattened beforehand, straight into GLU in twips as MeshSet gives them.
void BM_CurvedShapesThroughBareGlu(benchmark::State& state) {
    std::vector<std::vector<double>> outlines;
    for (int i = 0; i < kShapes; ++i) {
        const plume::ShapeGeometry shape = curvedShape(i);
        const plume::ShapePath& path = shape.paths[0];
        plume::FinalShape flat(false, 0, 1);
        flat.begin(path.ax, path.ay, false);
        float x = path.ax, y = path.ay;
        for (const plume::ShapeEdge& e : path.edges) {
            // addCurve is given the start of the curve too, so x and y carry the previous anchor
            // forward.
            flat.addCurve(x, y, e.cx, e.cy, e.ax, e.ay);
            x = e.ax;
            y = e.ay;
        }
        flat.endPiece();
        // Closed: the repeated first point is left out, as MeshSet leaves it out.
        std::vector<plume::FinalShape::Point> points = flat.segments()[0].points;
        points.pop_back();
        std::vector<double> outline;
        // GLU reads three doubles a vertex, hence the zero z and the step of 3 in the timed loop.
        for (const plume::FinalShape::Point& p : points)
            outline.insert(outline.end(), {double(p.x), double(p.y), 0.0});
        outlines.push_back(outline);
    }
    GLUtesselator* tess = bareTessellator(GLU_TESS_WINDING_ODD);
    int vertices = 0;
    for (auto _ : state) {
        for (std::vector<double>& outline : outlines) {
            gluTessBeginPolygon(tess, &vertices);
            gluTessBeginContour(tess);
            // The same address serves as coordinates and as vertex data. GLU may hold it until
            // gluTessEndPolygon, so the outlines must not be resized or moved while a polygon is
            // open.
            for (size_t k = 0; k < outline.size(); k += 3)
                gluTessVertex(tess, &outline[k], &outline[k]);
            gluTessEndContour(tess);
            gluTessEndPolygon(tess);
        }
    }
    benchmark::DoNotOptimize(vertices);
    gluDeleteTess(tess);
}
BENCHMARK(BM_CurvedShapesThroughBareGlu)->Unit(benchmark::kMillisecond);

void BM_NestedMaskThroughIntersection(benchmark::State& state) {
    const std::vector<float> parent = testsupport::triangleFan(100, 100, 80, kMaskTriangles),
                             inner = testsupport::triangleFan(130, 110, 60, kMaskTriangles);
    // Winding of at least two in absolute value keeps just the area that both triangles cover;
    // either triangle alone gives one.
    plume::TesselatorAccepter mask(plume::TesselatorAccepter::STRIP, GLU_TESS_WINDING_ABS_GEQ_TWO);
    std::vector<float> out;
    for (auto _ : state) {
        // clear() keeps the capacity, so later iterations can reuse the memory of the first.
        out.clear();
        plume::intersectMaskTriangles(&mask, inner, parent, &out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_NestedMaskThroughIntersection)->Unit(benchmark::kMillisecond);

void BM_NestedMaskThroughBareGlu(benchmark::State& state) {
    const std::vector<float> parent = testsupport::triangleFan(100, 100, 80, kMaskTriangles),
                             inner = testsupport::triangleFan(130, 110, 60, kMaskTriangles);
    // This rule needs both contours to turn the same way: with opposite directions the windings
    // cancel to zero where the triangles overlap.
    GLUtesselator* tess = bareTessellator(GLU_TESS_WINDING_ABS_GEQ_TWO);
    // One slot for each corner of the pair, since GLU may still refer to earlier vertices until
    // the polygon ends. The z values stay at the zero set here.
    double points[6][3] = {};
    int vertices = 0;
    for (auto _ : state) {
        // Each triangle is six floats, x and y for three corners. Every inner triangle meets every
        // parent one, so 200 by 200 makes 40,000 polygons an iteration.
        for (size_t i = 0; i < inner.size(); i += 6) {
            for (size_t k = 0; k < parent.size(); k += 6) {
                gluTessBeginPolygon(tess, &vertices);
                for (int c = 0; c < 2; ++c) {
                    const float* t = c == 0 ? &inner[i] : &parent[k];
                    gluTessBeginContour(tess);
                    for (int p = 0; p < 3; ++p) {
                        // The inner triangle fills slots 0 to 2 and the parent's fills 3 to 5.
                        double* v = points[3 * c + p];
                        v[0] = t[2 * p];
                        v[1] = t[2 * p + 1];
                        gluTessVertex(tess, v, v);
                    }
                    gluTessEndContour(tess);
                }
                gluTessEndPolygon(tess);
            }
        }
    }
    benchmark::DoNotOptimize(vertices);
    gluDeleteTess(tess);
}
BENCHMARK(BM_NestedMaskThroughBareGlu)->Unit(benchmark::kMillisecond);

} // namespace
