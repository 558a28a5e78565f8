#include "plume/render/FinalShape.h"

#include "plume/render/MeshSet.h"
#include "plume/render/TesselatorAccepter.h"

#include <algorithm>
#include <cmath>

namespace plume {

namespace {

constexpr float kTouchDistance = 0.0001f;
constexpr float kDefaultTolerance = 1;

using Points = std::vector<FinalShape::Point>;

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

Points withoutLast(Points points) {
    points.pop_back();
    return points;
}

} // namespace

FinalShape::FinalShape(bool isLine, int style, float tolerance)
    : isLine_(isLine), style_(style), tolerance_(tolerance > 0 ? tolerance : kDefaultTolerance) {}

void FinalShape::begin(float x, float y, bool reversed) {
    building_ = Segment();
    building_.reversed = reversed;
    pen_ = {x, y};
    building_.points.push_back(pen_);
}

void FinalShape::lineTo(float x, float y) {
    pen_ = {x, y};
    building_.points.push_back(pen_);
}

void FinalShape::addCurve(float x0, float y0, float cx, float cy, float ax, float ay) {
    const float mx = (x0 + ax) / 2, my = (y0 + ay) / 2;
    const float qx = (mx + cx) / 2, qy = (my + cy) / 2;
    if (std::fabs(double(mx) - qx) + std::fabs(double(my) - qy) < tolerance_) {
        lineTo(ax, ay);
        return;
    }
    addCurve(x0, y0, (x0 + cx) / 2, (y0 + cy) / 2, qx, qy);
    addCurve(qx, qy, (cx + ax) / 2, (cy + ay) / 2, ax, ay);
}

void FinalShape::endPiece() {
    if (!building_.points.empty()) segments_.push_back(std::move(building_));
    building_ = Segment();
}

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
    if (!isLine_) {
        for (int i = int(segments_.size()) - 1; i >= 0; --i)
            if (mergeSegment(i)) segments_.erase(segments_.begin() + i);
    }
    accepter->beginPolygon();
    for (Segment& segment : segments_) {
        const bool closed = segment.points.size() > 1 && equal(segment.points.front(), segment.points.back());
        if (closed && !isLine_) segment.points.pop_back();
        accepter->reversed = segment.reversed;
        for (const Point& p : segment.points)
            accepter->addPoint(p.x, p.y);
        if (closed) {
            accepter->endContour();
            if (accepter->mode() == TesselatorAccepter::BOUNDARY) {
                accepter->endShape(set, style_);
                accepter->beginPolygon();
            } else {
                accepter->beginContour();
            }
        }
    }
    accepter->endContour();
    accepter->endShape(set, style_);
}

} // namespace plume
