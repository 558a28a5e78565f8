#include "plume/render/TesselatorAccepter.h"

#include "plume/base/Log.h"
#include "plume/render/MeshSet.h"

#include <GL/glu.h>

#include <array>
#include <cstddef>
#include <deque>
#include <limits>

namespace plume {

namespace {

constexpr float kTwipsPerPixel = 20;
constexpr size_t kMaxIndexedPoints = std::numeric_limits<uint16_t>::max() + size_t(1);

// The coordinates GLU is given and the ones it makes at intersections. GLU keeps pointers to them, so
// the pool grows in blocks and never moves what it holds.
std::deque<std::array<double, 3>>& vertexPool() {
    static std::deque<std::array<double, 3>> pool;
    return pool;
}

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
    current_.clear();
    output_.clear();
    indices_.clear();
    if (mode_ == BOUNDARY) primitive_ = LINE_STRIP;
    gluTessBeginPolygon(tess_, this);
    beginContour();
}

void TesselatorAccepter::beginContour() {
    gluTessBeginContour(tess_);
}

void TesselatorAccepter::endContour() {
    gluTessEndContour(tess_);
}

void TesselatorAccepter::addPoint(double x, double y) {
    double* v = poolVertex(x, y, 0);
    if (mode_ == BOUNDARY) {
        current_.push_back(float(x / kTwipsPerPixel));
        current_.push_back(float(y / kTwipsPerPixel));
        return;
    }
    gluTessVertex(tess_, v, v);
}

void TesselatorAccepter::finishPolygon() {
    gluTessEndPolygon(tess_);
}

void TesselatorAccepter::endShape(MeshSet* set, int style) {
    finishPolygon();
    if (mode_ == BOUNDARY) {
        endTris();
        if (output_.size() >= 3 * 2) set->addLineStrip(style, output_.data(), int(output_.size() / 2));
    } else if (!output_.empty()) {
        if (output_.size() / 2 > kMaxIndexedPoints)
            logError("a shape of %d points is too large to draw\n", int(output_.size() / 2));
        else
            set->getMesh(style)->addTriangles(output_.data(), int(output_.size() / 2), indices_.data(),
                                              int(indices_.size()));
    }
    output_.clear();
    indices_.clear();
}

void TesselatorAccepter::endShape(std::vector<float>* points, std::vector<uint16_t>* indices) {
    finishPolygon();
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
    current_.push_back(float(c[0] * scale));
    current_.push_back(float(c[1] * scale));
}

double* TesselatorAccepter::combine(const double* c) {
    return poolVertex(c[0], c[1], c[2]);
}

void TesselatorAccepter::endTris() {
    if (primitive_ < LINE_LOOP || primitive_ > TRIANGLE_FAN) return;
    const int base = int(output_.size() / 2);
    const int n = int(current_.size() / 2);
    output_.insert(output_.end(), current_.begin(), current_.end());
    switch (primitive_) {
    case TRIANGLES:
        for (int j = 0; j < n; ++j)
            indices_.push_back(uint16_t(base + j));
        break;
    case TRIANGLE_STRIP:
        for (int j = 0; j + 2 < n; ++j)
            indices_.insert(indices_.end(),
                            {uint16_t(base + j), uint16_t(base + j + 1), uint16_t(base + j + 2)});
        break;
    case TRIANGLE_FAN:
        for (int j = 0; j + 2 < n; ++j)
            indices_.insert(indices_.end(), {uint16_t(base), uint16_t(base + j + 1), uint16_t(base + j + 2)});
        break;
    case LINE_LOOP:
        if (n > 0) output_.insert(output_.end(), current_.begin(), current_.begin() + 2);
        break;
    default:
        break;
    }
    current_.clear();
}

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
        if (joined) append(point(1));
        // A three-point fan is one triangle and is kept.
        if (n >= 3) {
            append(point(1));
            append(point(0));
            append(point(2));
            for (int i = 3; i < n; ++i) {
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
