/*
 * Collects the outline of one fill or line as segments of points and passes it to the tesselator
 * accepter. begin opens a segment, lineTo and addCurve extend it, and endPiece moves it to the
 * finished list; flush looks only at that list, so endPiece has to come first. Pieces of a fill
 * are joined end to end before they are sent. pointCount_ covers finished and unfinished points
 * alike and bounds the work on large outlines.
 */
#include "plume/render/FinalShape.h"

#include "plume/base/Log.h"
#include "plume/render/MeshSet.h"
#include "plume/render/TesselatorAccepter.h"
#include "plume/render/TessellationBudget.h"

#include <algorithm>
#include <cmath>

namespace plume {

namespace {

constexpr float kTouchDistance = 0.0001f;
constexpr float kDefaultTolerance = 1;

using Points = std::vector<FinalShape::Point>;

// Loose comparison for joining pieces; equal, which is exact, decides whether a segment is closed.
bool touch(const FinalShape::Point& p, const FinalShape::Point& q) {
    return std::fabs(p.x - q.x) < kTouchDistance && std::fabs(p.y - q.y) < kTouchDistance;
}

bool equal(const FinalShape::Point& p, const FinalShape::Point& q) {
    return p.x == q.x && p.y == q.y;
}

Points reversedCopy(const Points& points) {
    return Points(points.rbegin(), points.rend());
}

Points join(Points first, const Points& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The list must not be empty; mergeSegment skips empty segments before calling this.
Points withoutLast(Points points) {
    points.pop_back();
    return points;
}

} // namespace

// With a tolerance of zero the strict comparison in addCurve could not succeed and its recursion
// would not end, so zero, negative and NaN values become the default.
FinalShape::FinalShape(bool isLine, int style, float tolerance)
    : isLine_(isLine), style_(style), tolerance_(tolerance > 0 ? tolerance : kDefaultTolerance) {}

void FinalShape::begin(float x, float y, bool reversed) {
    // Points of a segment that never reached endPiece are dropped, so they leave the count too.
    pointCount_ -= int(building_.points.size());
    building_ = Segment();
    building_.reversed = reversed;
    addPoint(x, y);
}

void FinalShape::addPoint(float x, float y) {
    // The count stops at one over the limit, which is what flush tests for.
    pen_ = {x, y};
    // Past the budget the outline is refused whole at its flush; no more points are kept.
    if (pointCount_ > kMaxTessellationPoints) return;
    building_.points.push_back(pen_);
    ++pointCount_;
}

void FinalShape::lineTo(float x, float y) {
    addPoint(x, y);
}

void FinalShape::addCurve(float x0, float y0, float cx, float cy, float ax, float ay) {
    if (pointCount_ > kMaxTessellationPoints) return;
    const float mx = (x0 + ax) / 2, my = (y0 + ay) / 2;
    const float qx = (mx + cx) / 2, qy = (my + cy) / 2;
    // Compares the chord's midpoint with the curve's. From (0,0) by (10,20) to (20,0) they are
    // (10,0) and (10,10), 10 apart; each split quarters this, 2.5 then 0.625, so a tolerance of 1
    // gives four lines.
    if (std::fabs(double(mx) - qx) + std::fabs(double(my) - qy) < tolerance_) {
        lineTo(ax, ay);
        return;
    }
    // The first half goes first so points arrive in drawing order. The start point is not added:
    // it must already be the segment's last point.
    addCurve(x0, y0, (x0 + cx) / 2, (y0 + cy) / 2, qx, qy);
    addCurve(qx, qy, (cx + ax) / 2, (cy + ay) / 2, ax, ay);
}

void FinalShape::clear() {
    segments_.clear();
    pointCount_ = int(building_.points.size());
}

void FinalShape::endPiece() {
    if (!building_.points.empty()) segments_.push_back(std::move(building_));
    building_ = Segment();
}

// Joins the segment to another one that shares an end, reversing it where needed and keeping the
// shared point once: A B and B C become A B C. The source stays in the list for the caller to
// erase.
bool FinalShape::mergeSegment(int index) {
    const Points& s = segments_[index].points;
    if (s.empty()) return false;
    for (int i = 0; i < int(segments_.size()); ++i) {
        Points& t = segments_[i].points;
        if (i == index || t.empty()) continue;
        if (touch(t.front(), s.back()))
            t = join(withoutLast(s), t);
        else if (touch(t.back(), s.back()))
            t = join(t, withoutLast(reversedCopy(s)));
        else if (touch(t.back(), s.front()))
            t = join(withoutLast(t), s);
        else if (touch(t.front(), s.front()))
            t = join(withoutLast(reversedCopy(s)), t);
        else
            continue;
        return true;
    }
    return false;
}

void FinalShape::flush(MeshSet* set, TesselatorAccepter* accepter) {
    if (segments_.empty()) return;
    if (pointCount_ > kMaxTessellationPoints) {
        logError("error: a %s of more than %d points is not drawn\n", isLine_ ? "line" : "fill",
                 kMaxTessellationPoints);
        return;
    }
    // Merging compares each piece with the others, so its cost grows with the square of their
    // number; lines are not merged and need no such limit.
    if (!isLine_ && segments_.size() > size_t(kMaxTessellationPieces)) {
        logError("error: a fill in %d pieces is not drawn: more than %d\n", int(segments_.size()),
                 kMaxTessellationPieces);
        return;
    }
    if (!isLine_) {
        // Going backwards, an erase moves only pieces already visited.
        for (int i = int(segments_.size()) - 1; i >= 0; --i)
            if (mergeSegment(i)) segments_.erase(segments_.begin() + i);
    }
    accepter->beginPolygon();
    for (Segment& segment : segments_) {
        const bool closed = segment.points.size() > 1 && equal(segment.points.front(), segment.points.back());
        // A fill's contour closes by itself, so the repeated point goes; a line keeps it to draw
        // back to its start.
        if (closed && !isLine_) segment.points.pop_back();
        accepter->reversed = segment.reversed;
        for (const Point& p : segment.points)
            accepter->addPoint(p.x, p.y);
        if (closed) {
            // In boundary mode each closed contour is a shape of its own; otherwise contours
            // gather in one polygon, so that inner ones can cut holes.
            if (accepter->mode() == TesselatorAccepter::BOUNDARY) {
                accepter->endShape(set, style_);
                accepter->beginPolygon();
            } else {
                accepter->beginContour();
            }
        }
    }
    // After a closed last segment in boundary mode, this ends a polygon that has received no
    // points.
    accepter->endShape(set, style_);
}

} // namespace plume
