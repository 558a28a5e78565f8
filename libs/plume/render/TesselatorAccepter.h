#pragma once

#include "plume/render/TessellationBudget.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct GLUtesselator;

namespace plume {

class MeshSet;

// Gathers the contours of one polygon, hands them to the GLU tessellator when the polygon keeps within
// the tessellation budget (TessellationBudget.h), and turns its primitives into triangles, line strips
// or (no-index mode) one triangle strip. Triangles come in batches of at most 65,536 points, the most
// 16-bit indices reach.
class TesselatorAccepter {
public:
    enum Mode { FILL, BOUNDARY, STRIP };
    enum Primitive { LINE_LOOP = 2, LINE_STRIP = 3, TRIANGLES = 4, TRIANGLE_STRIP = 5, TRIANGLE_FAN = 6 };
    static constexpr size_t kMaxIndexedPoints = size_t(UINT16_MAX) + 1;

    // FILL and STRIP use ODD and ABS_GEQ_TWO respectively unless `winding` says otherwise.
    TesselatorAccepter(Mode mode, unsigned winding);
    ~TesselatorAccepter();
    TesselatorAccepter(const TesselatorAccepter&) = delete;
    TesselatorAccepter& operator=(const TesselatorAccepter&) = delete;

    // Empties the vertex pool and the output, then begins a polygon and its first contour.
    void beginPolygon();
    // Ends the contour being given and begins the next.
    void beginContour();
    // Hands a point in twips to the polygon (boundary mode keeps it as a strip point in pixels).
    void addPoint(double x, double y);
    // A fill refused by the budget is logged and adds nothing.
    void endShape(MeshSet* set, int style);
    // Ends the polygon and gives its output to the caller.
    void endShape(std::vector<float>* points, std::vector<uint16_t>* indices);

    Mode mode() const { return mode_; }
    bool reversed = false;

    // GLU data callbacks.
    void begin(int type);
    void vertex(const double* coordinates);
    double* combine(const double* coordinates);
    void endTris();
    void endStrip();

private:
    struct Batch {
        std::vector<float> points;
        std::vector<uint16_t> indices;
    };

    // Hands the contours to GLU; the budget's reason when it refuses them instead.
    const char* finishPolygon();
    // A triangle of the current primitive's points, into the last batch with room for it.
    void addTriangle(int a, int b, int c);

    Mode mode_;
    GLUtesselator* tess_;
    int primitive_ = TRIANGLES;
    std::vector<TessContour> contours_;
    std::vector<float> current_;
    std::vector<float> output_;
    std::vector<uint16_t> indices_;
    std::vector<Batch> batches_;
    // Where each point of the current primitive went in the last batch; -1 where it has not.
    std::vector<int> batchIndex_;
};

} // namespace plume
