/*
 * Estimates what tessellating a polygon would cost, so that one too heavy can be refused before
 * GLU sees it. Contours become edges pointing in sweep order, their ends become sorted events, and
 * a walk over the events keeps the set of edges open at each point. The result is null when the
 * polygon is within the limits, otherwise a reason for the log. No contours at all pass.
 */
#include "plume/render/TessellationBudget.h"

#include <algorithm>
#include <cmath>

namespace plume {

namespace {

struct Edge {
    TessPoint from, to; // `from` first in the sweep's order
};

bool sweepsBefore(const TessPoint& a, const TessPoint& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

bool same(const TessPoint& a, const TessPoint& b) {
    return a.x == b.x && a.y == b.y;
}

// Twice the signed area of a, b, c: the sign tells on which side of the line a to b the point c
// lies, and zero means on it. For (0,0), (2,0), (0,3) it is 6; with (0,-3) it is -6.
double side(const TessPoint& a, const TessPoint& b, const TessPoint& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Two edges that cross or touch anywhere but at an end they share: GLU makes a vertex there.
bool meet(const Edge& a, const Edge& b) {
    if (same(a.from, b.from) || same(a.from, b.to) || same(a.to, b.from) || same(a.to, b.to)) return false;
    const double d1 = side(a.from, a.to, b.from), d2 = side(a.from, a.to, b.to);
    const double d3 = side(b.from, b.to, a.from), d4 = side(b.from, b.to, a.to);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    // A zero counts as a meeting without checking that the point lies within the other edge, so
    // the count leans high.
    return d1 == 0 || d2 == 0 || d3 == 0 || d4 == 0;
}

struct Event {
    TessPoint at;
    int edge;
    bool starts;
};

} // namespace

const char* tessellationRefusal(const std::vector<TessContour>& contours) {
    std::vector<Edge> edges;
    for (const TessContour& contour : contours) {
        for (size_t i = 0; i < contour.size(); ++i) {
            const TessPoint& a = contour[i];
            // The modulo closes the contour, giving as many edges as points.
            const TessPoint& b = contour[(i + 1) % contour.size()];
            // Must come before the sort, since a NaN would break the ordering that std::sort
            // relies on.
            if (!std::isfinite(a.x) || !std::isfinite(a.y)) return "a point is not finite";
            edges.push_back(sweepsBefore(b, a) ? Edge{b, a} : Edge{a, b});
        }
        if (edges.size() > size_t(kMaxTessellationPoints)) return "it has too many points";
    }
    std::vector<Event> events;
    events.reserve(2 * edges.size());
    for (int i = 0; i < int(edges.size()); ++i) {
        events.push_back({edges[size_t(i)].from, i, true});
        events.push_back({edges[size_t(i)].to, i, false});
    }
    std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        if (!same(a.at, b.at)) return sweepsBefore(a.at, b.at);
        // At one point starts come before ends, so an edge of zero length is in the active set
        // before its end removes it.
        return a.starts && !b.starts;
    });
    // The sweep GLU makes, counted: the edges it passes at each vertex, and the crossings, each of
    // which it passes the widest set of edges for again.
    std::vector<int> active, slot(edges.size());
    double work = 0;
    int64_t tests = 0, crossings = 0;
    size_t widest = 0;
    for (const Event& event : events) {
        // A plain square has 8 events that find 0, 1, 2, 3, 2, 3, 2 and 1 edges open, so its work
        // is 14, with no crossings.
        work += double(active.size());
        if (!event.starts) {
            const int last = active.back();
            // Removal without shifting: the last edge takes the freed place. Taking 4 out of {4,
            // 7, 9} leaves {9, 7}, and the slot of 9 becomes 0.
            active[size_t(slot[size_t(event.edge)])] = last;
            slot[size_t(last)] = slot[size_t(event.edge)];
            active.pop_back();
            continue;
        }
        tests += int64_t(active.size());
        // Tested before the loop, so the pairwise comparisons stay bounded however many edges
        // overlap.
        if (tests > kMaxCrossingTests) return "too many of its edges overlap";
        for (int other : active)
            crossings += meet(edges[size_t(event.edge)], edges[size_t(other)]) ? 1 : 0;
        slot[size_t(event.edge)] = int(active.size());
        active.push_back(event.edge);
        widest = std::max(widest, active.size());
    }
    // The product is taken in double, so large counts cannot wrap round to a small value.
    if (work + double(crossings) * double(widest) > kMaxSweepWork) return "its edges cross too often";
    return nullptr;
}

} // namespace plume
