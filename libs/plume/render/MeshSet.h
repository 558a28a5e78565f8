#pragma once

#include "plume/render/RenderHandler.h"

#include <cstdint>
#include <vector>

namespace plume {

class FillStyle;
class LineStyle;
struct CxForm;
struct Matrix;

// One straight (control equal to anchor) or quadratic edge, in twips.
struct ShapeEdge {
    float cx = 0, cy = 0, ax = 0, ay = 0;
};

// A path of a shape: 1-based style indices (0 = none), the start point and its edges.
struct ShapePath {
    int leftFill = 0;
    int rightFill = 0;
    int line = 0;
    float ax = 0, ay = 0;
    std::vector<ShapeEdge> edges;
    bool newShape = false;
};

struct ShapeGeometry {
    int fillStyleCount = 0;
    int lineStyleCount = 0;
    std::vector<ShapePath> paths;
};

// An indexed triangle list of one fill style, and the anti-aliasing triangles along its edges; points
// are x, y pairs in pixels.
struct Mesh {
    std::vector<float> points;
    std::vector<uint16_t> indices;
    std::vector<float> aaPoints;
    std::vector<uint16_t> aaIndices;
    EdgeAA edges;

    // Appends triangles whose indices count from their own first point.
    void addTriangles(const float* newPoints, int pointCount, const uint16_t* newIndices, int indexCount);
    // The same for anti-aliasing triangles: one edge flag per point in bit 0 of its byte, and whether
    // all of them lie on an edge.
    void addAATriangles(const float* newPoints, const uint8_t* flags, int pointCount,
                        const uint16_t* newIndices, int indexCount, bool allEdges);
    int pointCount() const { return int(points.size() / 2); }
    void display(const FillStyle& fill, float ratio) const;
};

struct LineStrip {
    int style = 0;
    std::vector<float> points;
};

struct MeshLayer {
    std::vector<int> meshStyles;
    std::vector<Mesh> meshes;
    std::vector<LineStrip> lines;
};

// A shape at one curve tolerance: per layer, a mesh per fill style and the line strips.
class MeshSet {
public:
    // Flattens and triangulates the shape; a tolerance of 0 or below counts as 1.
    static void tesselate(MeshSet* set, const ShapeGeometry& shape, float tolerance);

    void newLayer() { layers_.emplace_back(); }
    // The current layer's mesh of the style with room for `points` more (a 16-bit index reaches
    // 65,536 points): the last one, or a new one drawn after it.
    Mesh* getMesh(int style, int points = 0);
    void addLineStrip(int style, const float* points, int pointCount);

    const std::vector<MeshLayer>& layers() const { return layers_; }
    // Layer by layer, the meshes with their fill styles, then the line strips; a style index past the
    // arrays given draws nothing.
    void display(const Matrix& matrix, const CxForm& cxform, const std::vector<FillStyle>& fills,
                 const std::vector<LineStyle>& lines) const;

private:
    std::vector<MeshLayer> layers_;
};

} // namespace plume
