#pragma once

#include <vector>

namespace plume {

class MeshSet;
class TesselatorAccepter;

// The flattened outline of one fill or line style of a shape, in twips, before tessellation.
class FinalShape {
public:
    struct Point {
        float x = 0, y = 0;
    };
    struct Segment {
        bool reversed = false;
        std::vector<Point> points;
    };

    FinalShape(bool isLine, int style, float tolerance);

    // Starts a piece at (x, y); `reversed` marks a left fill.
    void begin(float x, float y, bool reversed);
    void lineTo(float x, float y);
    void addCurve(float x0, float y0, float cx, float cy, float ax, float ay);
    // Moves the piece being built to the finished ones.
    void endPiece();
    // Joins `index` into another finished segment whose end touches it.
    bool mergeSegment(int index);
    // An outline past the tessellation budget's points or pieces (TessellationBudget.h) is logged and
    // adds nothing.
    void flush(MeshSet* set, TesselatorAccepter* accepter);
    void clear();

    const std::vector<Segment>& segments() const { return segments_; }
    float tolerance() const { return tolerance_; }

private:
    void addPoint(float x, float y);

    bool isLine_;
    int style_;
    float tolerance_;
    std::vector<Segment> segments_;
    Segment building_;
    Point pen_;
    int pointCount_ = 0; // in the segments and the one being built
};

} // namespace plume
