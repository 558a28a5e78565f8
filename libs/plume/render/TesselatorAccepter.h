#pragma once

#include <cstdint>
#include <vector>

struct GLUtesselator;

namespace plume {

class MeshSet;

// Receives the GLU tessellator's primitives for one polygon and turns them into triangles, line strips
// or (no-index mode) one triangle strip.
class TesselatorAccepter {
public:
    enum Mode { FILL, BOUNDARY, STRIP };
    enum Primitive { LINE_LOOP = 2, LINE_STRIP = 3, TRIANGLES = 4, TRIANGLE_STRIP = 5, TRIANGLE_FAN = 6 };

    // FILL and STRIP use ODD and ABS_GEQ_TWO respectively unless `winding` says otherwise.
    TesselatorAccepter(Mode mode, unsigned winding);
    ~TesselatorAccepter();
    TesselatorAccepter(const TesselatorAccepter&) = delete;
    TesselatorAccepter& operator=(const TesselatorAccepter&) = delete;

    // Empties the vertex pool and the output, then begins a polygon and its first contour.
    void beginPolygon();
    void beginContour();
    void endContour();
    // Hands a point in twips to the polygon (boundary mode keeps it as a strip point in pixels).
    void addPoint(double x, double y);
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
    void finishPolygon();

    Mode mode_;
    GLUtesselator* tess_;
    int primitive_ = TRIANGLES;
    std::vector<float> current_;
    std::vector<float> output_;
    std::vector<uint16_t> indices_;
};

} // namespace plume
