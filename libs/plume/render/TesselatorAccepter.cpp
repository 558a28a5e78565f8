/*
 * Turns polygon contours into triangle batches, a line strip or one joined triangle strip,
 * depending on the mode. Points are collected between beginPolygon and endShape; nothing reaches
 * GLU until finishPolygon has passed the whole polygon through the budget check. GLU then calls
 * back with begin, vertex and an end for each primitive: the points gather in current_, and the
 * end callback moves them to batches_ or output_. Boundary mode skips GLU and sends its points
 * through endTris as a ready line strip. endShape hands over the result and empties it for the
 * next polygon.
 */
#include "plume/render/TesselatorAccepter.h"

#include "plume/base/Log.h"
#include "plume/render/MeshSet.h"

#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <deque>

namespace plume {

namespace {

constexpr float kTwipsPerPixel = 20;

// The coordinates GLU is given and the ones it makes at intersections. GLU keeps pointers to them, so
// the pool grows in blocks and never moves what it holds.
std::deque<std::array<double, 3>>& vertexPool() {
    // One pool serves all accepters and has no lock, so two of them must not tessellate on
    // different threads. The points matter just while finishPolygon runs; they stay allocated
    // until some accepter begins its next polygon.
    static std::deque<std::array<double, 3>> pool;
    return pool;
}

// The address stays valid while later points are added, because push_back on a deque does not move
// its elements.
double* poolVertex(double x, double y, double z) {
    vertexPool().push_back({x, y, z});
    return vertexPool().back().data();
}

TesselatorAccepter* accepter(void* data) {
    return static_cast<TesselatorAccepter*>(data);
}

void GLAPIENTRY onBegin(GLenum type, void* data) {
    accepter(data)->begin(int(type));
}
void GLAPIENTRY onVertex(void* vertex, void* data) {
    accepter(data)->vertex(static_cast<const double*>(vertex));
}
// GLU calls this where edges cross or points merge and needs a vertex back; without the callback
// it stops such polygons with an error. The neighbouring vertices and weights are not needed, as a
// vertex here is nothing but its position.
void GLAPIENTRY onCombine(GLdouble coordinates[3], void* [4], GLfloat[4], void** out, void* data) {
    *out = accepter(data)->combine(coordinates);
}
// Whatever GLU delivered before an error stays in the output.
void GLAPIENTRY onError(GLenum, void*) {}
void GLAPIENTRY onEndTris(void* data) {
    accepter(data)->endTris();
}
void GLAPIENTRY onEndStrip(void* data) {
    accepter(data)->endStrip();
}

using Callback = void(GLAPIENTRY*)();

} // namespace

// The mode picks the end callback, which settles the form of the output: onEndStrip joins
// everything into one strip, onEndTris builds indexed batches. With no edge flag callback set, GLU
// is free to send fans and strips as well as separate triangles, so both handle all three.
TesselatorAccepter::TesselatorAccepter(Mode mode, unsigned winding) : mode_(mode), tess_(gluNewTess()) {
    gluTessProperty(tess_, GLU_TESS_WINDING_RULE, winding);
    gluTessProperty(tess_, GLU_TESS_BOUNDARY_ONLY, mode == BOUNDARY ? GL_TRUE : GL_FALSE);
    gluTessCallback(tess_, GLU_TESS_BEGIN_DATA, reinterpret_cast<Callback>(onBegin));
    gluTessCallback(tess_, GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(onVertex));
    gluTessCallback(tess_, GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(onCombine));
    gluTessCallback(tess_, GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(onError));
    gluTessCallback(tess_, GLU_TESS_END_DATA,
                    reinterpret_cast<Callback>(mode == STRIP ? onEndStrip : onEndTris));
}

TesselatorAccepter::~TesselatorAccepter() {
    gluDeleteTess(tess_);
}

void TesselatorAccepter::beginPolygon() {
    vertexPool().clear();
    contours_.clear();
    contours_.emplace_back();
    current_.clear();
    output_.clear();
    indices_.clear();
    batches_.clear();
    // No begin callback comes in this mode, so the primitive that endTris looks at is set here.
    if (mode_ == BOUNDARY) primitive_ = LINE_STRIP;
}

void TesselatorAccepter::beginContour() {
    // In boundary mode the points of all contours run on in a single strip.
    if (mode_ != BOUNDARY) contours_.emplace_back();
}

void TesselatorAccepter::addPoint(double x, double y) {
    if (mode_ == BOUNDARY) {
        current_.push_back(float(x / kTwipsPerPixel));
        current_.push_back(float(y / kTwipsPerPixel));
        return;
    }
    contours_.back().push_back({x, y});
}

const char* TesselatorAccepter::finishPolygon() {
    if (mode_ == BOUNDARY) return nullptr;
    // Checked before GLU is started, so a refused polygon leaves the output empty.
    if (const char* refusal = tessellationRefusal(contours_)) return refusal;
    gluTessBeginPolygon(tess_, this);
    for (const TessContour& contour : contours_) {
        // beginPolygon already opens a contour, so a caller that calls beginContour before its
        // first point leaves an empty one behind.
        if (contour.empty()) continue;
        gluTessBeginContour(tess_);
        for (const TessPoint& p : contour) {
            double* v = poolVertex(p.x, p.y, 0);
            // The same pointer serves as the coordinates and as the vertex data, which is how
            // onVertex gets a position back. GLU may read it as late as gluTessEndPolygon.
            gluTessVertex(tess_, v, v);
        }
        gluTessEndContour(tess_);
    }
    gluTessEndPolygon(tess_);
    return nullptr;
}

void TesselatorAccepter::endShape(MeshSet* set, int style) {
    const char* refusal = finishPolygon();
    if (refusal) {
        size_t points = 0;
        for (const TessContour& contour : contours_)
            points += contour.size();
        logError("error: a fill of %d points is not drawn: %s\n", int(points), refusal);
    } else if (mode_ == BOUNDARY) {
        endTris();
        // A strip of fewer than three points is dropped.
        if (output_.size() >= 3 * 2) set->addLineStrip(style, output_.data(), int(output_.size() / 2));
    } else {
        for (const Batch& batch : batches_) {
            const int count = int(batch.points.size() / 2);
            set->getMesh(style, count)
                ->addTriangles(batch.points.data(), count, batch.indices.data(), int(batch.indices.size()));
        }
    }
    output_.clear();
    indices_.clear();
    batches_.clear();
}

// The caller's old contents are swapped out and discarded, so after a refusal it is left with an
// empty list, not a stale one.
void TesselatorAccepter::endShape(std::vector<float>* points, std::vector<uint16_t>* indices) {
    if (const char* refusal = finishPolygon()) logError("error: a mask area is not drawn: %s\n", refusal);
    points->swap(output_);
    if (indices) indices->swap(indices_);
    output_.clear();
    indices_.clear();
}

void TesselatorAccepter::begin(int type) {
    primitive_ = type;
    current_.clear();
}

void TesselatorAccepter::vertex(const double* c) {
    // Mask intersections stay in the coordinates they came in.
    const double scale = mode_ == STRIP ? 1 : 1 / double(kTwipsPerPixel);
    // Outside strip mode twips become pixels here: 50 gives 2.5.
    current_.push_back(float(c[0] * scale));
    current_.push_back(float(c[1] * scale));
}

double* TesselatorAccepter::combine(const double* c) {
    return poolVertex(c[0], c[1], c[2]);
}

void TesselatorAccepter::addTriangle(int a, int b, int c) {
    // Room is asked for three new points even if some are already in the batch. A batch of 65,533
    // points still takes a triangle; one of 65,534 makes a new batch, and the map is reset because
    // its indices belonged to the old one.
    if (batches_.empty() || batches_.back().points.size() / 2 + 3 > kMaxIndexedPoints) {
        batches_.emplace_back();
        std::fill(batchIndex_.begin(), batchIndex_.end(), -1);
    }
    Batch& batch = batches_.back();
    for (const int i : {a, b, c}) {
        // A point is stored on first use and shared afterwards, so a fan of 5 points gives 5
        // stored points and 9 indices.
        if (batchIndex_[size_t(i)] < 0) {
            batchIndex_[size_t(i)] = int(batch.points.size() / 2);
            batch.points.insert(batch.points.end(), {current_[2 * size_t(i)], current_[2 * size_t(i) + 1]});
        }
        batch.indices.push_back(uint16_t(batchIndex_[size_t(i)]));
    }
}

void TesselatorAccepter::endTris() {
    if (primitive_ < LINE_LOOP || primitive_ > TRIANGLE_FAN) return;
    const int n = int(current_.size() / 2);
    if (primitive_ == LINE_STRIP || primitive_ == LINE_LOOP) {
        output_.insert(output_.end(), current_.begin(), current_.end());
        // A loop leaves its closing edge implied; a strip needs the first point again at the end.
        if (primitive_ == LINE_LOOP && n > 0)
            output_.insert(output_.end(), current_.begin(), current_.begin() + 2);
        current_.clear();
        return;
    }
    // The map holds positions within the current primitive, so points are not shared between
    // primitives.
    batchIndex_.assign(size_t(n), -1);
    switch (primitive_) {
    case TRIANGLES:
        for (int j = 0; j + 2 < n; j += 3)
            addTriangle(j, j + 1, j + 2);
        break;
    case TRIANGLE_STRIP:
        for (int j = 0; j + 2 < n; ++j)
            addTriangle(j, j + 1, j + 2);
        break;
    default: // TRIANGLE_FAN
        for (int j = 0; j + 2 < n; ++j)
            addTriangle(0, j + 1, j + 2);
        break;
    }
    current_.clear();
}

// Appends the primitive to the single strip in output_. To join, the last point so far and the
// first new one are each given twice: a b c followed by d e f becomes a b c c d d e f, and the
// four triangles in between have no area.
void TesselatorAccepter::endStrip() {
    const int n = int(current_.size() / 2);
    if (n == 0) return;
    const bool joined = !output_.empty();
    auto point = [this](int i) { return std::array<float, 2>{current_[2 * i], current_[2 * i + 1]}; };
    auto append = [this](const std::array<float, 2>& p) {
        output_.push_back(p[0]);
        output_.push_back(p[1]);
    };
    // Degenerate triangles join each primitive onto the one strip.
    if (joined) append({output_[output_.size() - 2], output_[output_.size() - 1]});
    if (primitive_ == TRIANGLE_FAN) {
        // The fan is written starting with its point 1, so that is the one to repeat.
        if (joined) append(point(1));
        // A three-point fan is one triangle and is kept.
        if (n >= 3) {
            append(point(1));
            append(point(0));
            append(point(2));
            for (int i = 3; i < n; ++i) {
                // The fan 0 1 2 3 4 becomes 1 0 2 3 0 4. Point 3 follows directly because 0 and 2
                // are the last two points written; from point 4 on, the hub has to be put in again
                // before each new point. The extra triangle 2 3 0 repeats 0 2 3.
                if (i == 3) {
                    append(point(3));
                    continue;
                }
                append(point(0));
                append(point(i));
            }
        }
    } else if (primitive_ == TRIANGLE_STRIP) {
        if (joined) append(point(0));
        for (int i = 0; i < n; ++i)
            append(point(i));
    } else if (primitive_ == TRIANGLES) {
        if (joined) append(point(0));
        for (int i = 0; i + 2 < n; i += 3) {
            if (i > 0) {
                // The same doubled points part each triangle from the one before it.
                append({output_[output_.size() - 2], output_[output_.size() - 1]});
                append(point(i));
            }
            append(point(i));
            append(point(i + 1));
            append(point(i + 2));
        }
    }
    current_.clear();
}

} // namespace plume
