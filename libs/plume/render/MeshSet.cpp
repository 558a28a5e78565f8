/*
 * Turns the paths of a shape into indexed triangle meshes and line strips, and draws them.
 * tesselate traces each path into one FinalShape per style it uses, then flushes these through the
 * accepters into the current layer, the last in the list. Layers keep the drawing order, and
 * within one the meshes and their style numbers are parallel arrays. getMesh and addLineStrip work
 * on the last layer, so newLayer must have been called before them.
 */
#include "plume/render/MeshSet.h"

#include "plume/base/Clock.h"
#include "plume/base/Log.h"
#include "plume/render/FillStyle.h"
#include "plume/render/FinalShape.h"
#include "plume/render/RenderHandler.h"
#include "plume/render/TesselatorAccepter.h"
#include "plume/render/TessellationBudget.h"

#include <GL/glu.h>

#include <algorithm>

namespace plume {

namespace {

constexpr float kFullRatio = 1.0f;

// The pen follows one style of a path: its start point, then each edge's anchor or flattened curve.
void tracePath(FinalShape* shape, const ShapePath& path, bool reversed) {
    shape->begin(path.ax, path.ay, reversed);
    // An edge holds only its control point and anchor, so the start of a curve is carried over
    // from the edge before.
    float x = path.ax, y = path.ay;
    for (const ShapeEdge& e : path.edges) {
        if (e.cx == e.ax && e.cy == e.ay)
            shape->lineTo(e.ax, e.ay);
        else
            shape->addCurve(x, y, e.cx, e.cy, e.ax, e.ay);
        x = e.ax;
        y = e.ay;
    }
    shape->endPiece();
}

// The shape of a 1-based style index, or null for none or one the shape does not have.
FinalShape* styleShape(std::vector<FinalShape>& shapes, int index) {
    // Index 1 is the first element. The pointer goes into the vector, so it holds only while the
    // vector does not grow.
    return index >= 1 && index <= int(shapes.size()) ? &shapes[index - 1] : nullptr;
}

// The shape's time: once it has run out, the styles still to come are dropped with one line.
class TessellationClock {
public:
    TessellationClock() : deadline_(getTicksMs() + kMaxTessellationMs) {}
    bool inTime() {
        // Once late_ is set the clock is no longer read and the answer stays false, which also
        // keeps the error to one line per shape.
        if (late_ || getTicksMs() <= deadline_) return !late_;
        logError("error: a shape took more than %d ms to tessellate; the rest of it is not drawn\n",
                 int(kMaxTessellationMs));
        late_ = true;
        return false;
    }

private:
    int64_t deadline_;
    bool late_ = false;
};

void flushAll(std::vector<FinalShape>& shapes, MeshSet* set, TesselatorAccepter* accepter,
              TessellationClock& clock) {
    for (FinalShape& shape : shapes) {
        // Time is checked between styles, so a flush that has begun runs to its end. Dropped
        // styles are cleared too, or their pieces would be joined by those of the next paths.
        if (clock.inTime()) shape.flush(set, accepter);
        shape.clear();
    }
}

} // namespace

void Mesh::addTriangles(const float* newPoints, int pointCount, const uint16_t* newIndices, int indexCount) {
    // Taken before the points are added: in a mesh of 4 points, new indices 0, 1, 2 become 4, 5,
    // 6. The total must stay within 16 bits, which asking getMesh for room beforehand ensures.
    const int base = this->pointCount();
    points.insert(points.end(), newPoints, newPoints + 2 * pointCount);
    for (int i = 0; i < indexCount; ++i)
        indices.push_back(uint16_t(newIndices[i] + base));
}

void Mesh::addAATriangles(const float* newPoints, const uint8_t* flags, int pointCount,
                          const uint16_t* newIndices, int indexCount, bool allEdges) {
    // The anti-aliasing points are numbered on their own, apart from those of the fill.
    const int base = int(aaPoints.size() / 2);
    aaPoints.insert(aaPoints.end(), newPoints, newPoints + 2 * pointCount);
    for (int i = 0; i < pointCount; ++i)
        edges.flags.push_back(uint8_t(flags[i] & 1));
    for (int i = 0; i < indexCount; ++i)
        aaIndices.push_back(uint16_t(newIndices[i] + base));
    // One batch with a point off the edge makes this false for the whole mesh.
    edges.allEdges = edges.allEdges && allEdges;
}

void Mesh::display(const FillStyle& fill, float ratio) const {
    RenderHandler* handler = getRenderHandler();
    if (!handler) return;
    if (!indices.empty()) {
        fill.apply(0, ratio);
        handler->drawTriangleList(points.data(), nullptr, pointCount(), indices.data(), int(indices.size()));
    }
    // The fading strip draws with the fill just applied.
    if (!aaIndices.empty())
        handler->drawTriangleList(aaPoints.data(), &edges, int(aaPoints.size() / 2), aaIndices.data(),
                                  int(aaIndices.size()));
}

void MeshSet::display(const Matrix& matrix, const CxForm& cxform, const std::vector<FillStyle>& fills,
                      const std::vector<LineStyle>& lines) const {
    RenderHandler* handler = getRenderHandler();
    if (!handler) return;
    handler->setMatrix(matrix);
    handler->setCxForm(cxform);
    for (const MeshLayer& layer : layers_) {
        for (size_t i = 0; i < layer.meshes.size(); ++i) {
            const int style = layer.meshStyles[i];
            if (style >= 0 && style < int(fills.size()))
                layer.meshes[i].display(fills[size_t(style)], kFullRatio);
        }
        // Lines come after all the meshes of their layer, so they cover its fills but lie under
        // the next layer.
        for (const LineStrip& strip : layer.lines) {
            if (strip.style < 0 || strip.style >= int(lines.size())) continue;
            lines[size_t(strip.style)].apply(kFullRatio);
            handler->drawLineStrip(strip.points.data(), int(strip.points.size() / 2));
        }
    }
}

Mesh* MeshSet::getMesh(int style, int points) {
    MeshLayer& layer = layers_.back();
    // Searched from the back, because a style that overflowed has several meshes and only the last
    // is meant to be filled further.
    const auto last = std::find(layer.meshStyles.rbegin(), layer.meshStyles.rend(), style);
    size_t at = layer.meshes.size();
    if (last != layer.meshStyles.rend()) {
        // Turns the reverse iterator into an index: with styles 0, 1, 1, 2, looking for 1 gives 3
        // - 1 = 2.
        at = size_t(layer.meshStyles.rend() - last) - 1;
        Mesh& mesh = layer.meshes[at];
        // A mesh of 65,000 points cannot take 600 more, so a new one goes right behind it, before
        // the meshes of later styles.
        if (size_t(mesh.pointCount() + points) <= TesselatorAccepter::kMaxIndexedPoints) return &mesh;
        ++at;
    }
    // Both arrays get their element at the same place to stay parallel. The insertion can move the
    // other meshes, so a pointer from an earlier call must not be used after this.
    layer.meshStyles.insert(layer.meshStyles.begin() + std::ptrdiff_t(at), style);
    return &*layer.meshes.emplace(layer.meshes.begin() + std::ptrdiff_t(at));
}

void MeshSet::addLineStrip(int style, const float* points, int pointCount) {
    LineStrip strip;
    strip.style = style;
    strip.points.assign(points, points + 2 * pointCount);
    layers_.back().lines.push_back(std::move(strip));
}

void MeshSet::tesselate(MeshSet* set, const ShapeGeometry& shape, float tolerance) {
    // Under the odd rule an area enclosed twice by the same style is a hole.
    TesselatorAccepter fillAccepter(TesselatorAccepter::FILL, GLU_TESS_WINDING_ODD);
    TesselatorAccepter lineAccepter(TesselatorAccepter::BOUNDARY, GLU_TESS_WINDING_ODD);
    std::vector<FinalShape> fills, lines;
    // At least one fill is made, so paths that use fill 1 are still tessellated when the style
    // count is 0.
    for (int i = 0; i < std::max(1, shape.fillStyleCount); ++i)
        fills.emplace_back(false, i, tolerance);
    for (int i = 0; i < shape.lineStyleCount; ++i)
        lines.emplace_back(true, i, tolerance);

    // One clock spans all the layers and styles, so a slow early style uses up the time of later
    // ones.
    TessellationClock clock;
    set->newLayer();
    const int count = int(shape.paths.size());
    for (int p = 0; p < count; ++p) {
        const ShapePath& path = shape.paths[p];
        if (path.edges.empty()) continue;
        // An edge between two fills belongs to both outlines, so it is traced once for each side.
        if (FinalShape* left = styleShape(fills, path.leftFill)) tracePath(left, path, true);
        if (FinalShape* right = styleShape(fills, path.rightFill)) tracePath(right, path, false);
        if (FinalShape* line = styleShape(lines, path.line)) tracePath(line, path, false);
        const bool nextStartsShape = p + 1 < count && shape.paths[p + 1].newShape;
        // A fill's outline may be spread over several paths, so fills wait until the last path
        // before a new shape; lines need no closing and are flushed after each path.
        if (p + 1 == count || nextStartsShape) flushAll(fills, set, &fillAccepter, clock);
        flushAll(lines, set, &lineAccepter, clock);
        // Only after the flushes, or the finished shape would land in the layer of the next one.
        if (nextStartsShape) set->newLayer();
    }
    // A shape whose last path is empty still draws its fills.
    flushAll(fills, set, &fillAccepter, clock);
}

} // namespace plume
