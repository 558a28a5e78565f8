/*
 * Reads a shape's styles and edge records, draws it through cached tessellations and tests points
 * against its outline. The paths hold one-based indices into the style lists, with 0 for none.
 * Path coordinates are in twips and the bound in pixels, so code that uses both converts by 20.
 * Drawing picks a cached mesh that suits the current scale or makes a new one. The meshes are
 * built from the geometry alone, so whatever changes the paths must clear the cache, while styles
 * are passed at each draw.
 */
#include "plume/shapes/ShapeCharacterDef.h"

#include "plume/base/CxForm.h"
#include "plume/base/Log.h"
#include "plume/base/Matrix.h"
#include "plume/base/Stream.h"
#include "plume/display/Character.h"

#include <algorithm>
#include <cmath>

namespace plume {

namespace {

constexpr int kDefineShape = 2;
constexpr int kDefineShape4 = 83;
constexpr uint8_t kExtendedCount = 255;
constexpr float kTwipsPerPixel = 20;
constexpr float kSmallestScale = 1e-6f;
constexpr float kBandWidth = 3; // a set serves errors up to three times its tolerance
constexpr float kFinerThanNeeded = 0.75f;
constexpr float kFarAway = 1e10f;

// The least a style takes: a fill's type byte alone (an unknown type), a line's width and an RGB colour.
constexpr int kFillStyleMinBytes = 1;
constexpr int kLineStyleMinBytes = 5;

enum StyleChange { MOVE_TO = 1, FILL0 = 2, FILL1 = 4, LINE = 8, NEW_STYLES = 16 };

// A style index of the file: base added, and one past the styles there are means none.
int styleIndex(uint32_t index, int base, size_t styleCount, bool checked) {
    // Zero stays "none" whatever the base. Otherwise, after a base of 3, index 2 means style 5, or
    // none if only four styles exist.
    if (index == 0) return 0;
    const int64_t stored = int64_t(index) + base;
    return !checked || stored <= int64_t(styleCount) ? int(stored) : 0;
}

// Ray crossings towards +x of one straight edge.
int straightCrossings(float x, float y, float x0, float y0, float x1, float y1) {
    // Compares the crossing's x with the point's, both multiplied by the edge's height to avoid a
    // division; for an edge of falling y that factor is negative, so the comparison turns round.
    // For (0,0) to (10,10) and the point (2,5), 50 > 20 counts one crossing, at x = 5.
    const float left = x0 * (y1 - y0) + (y - y0) * (x1 - x0);
    const float right = x * (y1 - y0);
    // An edge includes the height of its end and not of its start, so two edges that run on in the
    // same direction count their shared corner once.
    if (y0 < y && y <= y1) return left > right ? 1 : 0;
    if (y1 <= y && y < y0) return left < right ? 1 : 0;
    return 0;
}

int curveCrossings(float x, float y, float x0, float y0, float cx, float cy, float x1, float y1) {
    // A curve stays within the hull of its three points, so a ray above, below or to the right of
    // all of them cannot meet it.
    if ((y < y0 && y < cy && y < y1) || (y > y0 && y > cy && y > y1)) return 0;
    if (x > x0 && x > cx && x > x1) return 0;
    // Solves a*t*t + b*t + c = 0 for the places where the curve reaches height y. With heights 0,
    // 0 and 10 and y = 2.5, a is 10, b is 0 and c is -2.5; q becomes -5, and the roots are -0.5,
    // which is rejected, and 0.5.
    const float a = y0 + y1 - 2 * cy, b = 2 * (cy - y0), c = y0 - y;
    const float discriminant = b * b - 4 * a * c;
    if (discriminant < 0) return 0;
    const float root = std::sqrt(discriminant);
    // The sign is chosen so that b and the root add up and never cancel, which keeps precision;
    // the other solution then comes from c / q.
    const float q = b < 0 ? -0.5f * (b - root) : -0.5f * (b + root);
    int crossings = 0;
    auto count = [&](float t) {
        // The end of the curve, t = 1, is left out and its start is counted.
        if (t < 0 || t >= 1) return;
        if (x0 + 2 * t * (cx - x0) + t * t * (x0 + x1 - 2 * cx) > x) ++crossings;
    };
    // With a at 0 the height is linear in t and only c / q remains; q is 0 when b and the root
    // both are, and must not divide.
    if (a != 0) count(q / a);
    if (q != 0) count(c / q);
    return crossings;
}

// Even-odd rule: a point is inside when a ray from it crosses the outline an odd number of times.
// Negative fills, left by a change of style lists, never contain a point.
bool pathContains(const ShapePath& path, float x, float y) {
    if (path.edges.empty() || path.leftFill < 0) return false;
    float x0 = path.ax, y0 = path.ay;
    int crossings = 0;
    for (const ShapeEdge& e : path.edges) {
        crossings += e.cx == e.ax && e.cy == e.ay ? straightCrossings(x, y, x0, y0, e.ax, e.ay)
                                                  : curveCrossings(x, y, x0, y0, e.cx, e.cy, e.ax, e.ay);
        x0 = e.ax;
        y0 = e.ay;
    }
    return crossings % 2 == 1;
}

} // namespace

// The count is one byte, or a 16-bit number after the value 255 where the tag allows it. Inside an
// open tag it is cut to what the remaining bytes could hold: 300 line styles claimed with 40 bytes
// left become 40 / 5 = 8. The caller's loop is thus bounded by the tag's size. With no tag open
// the claim is taken as it is.
int readStyleCount(Stream* in, bool extended, int minBytes, const char* kind) {
    const int count = in->readU8();
    const int claimed = count == kExtendedCount && extended ? in->readU16() : count;
    if (in->getOpenTagCount() == 0) return claimed;
    const int32_t left = in->getTagBytesLeft();
    if (int64_t(claimed) * minBytes <= left) return claimed;
    logError("error: %d %s styles claimed in the %d bytes left of the tag; %d are read\n", claimed, kind,
             int(left), int(left / minBytes));
    return int(left / minBytes);
}

// Scales the curve error allowed in displayWithStyles() for all shapes; values above 1 give
// coarser meshes.
float ShapeCharacterDef::curveErrorFactor = 1.0f;

ShapeCharacterDef::~ShapeCharacterDef() = default;

void ShapeCharacterDef::readStyles(Stream* in, int tagCode, MovieDefinition* movie, bool drawn) {
    const int fillCount = readStyleCount(in, tagCode > kDefineShape, kFillStyleMinBytes, "fill");
    for (int i = 0; i < fillCount; ++i) {
        fills_.emplace_back();
        fills_.back().read(in, tagCode, movie, drawn);
    }
    const int lineCount = readStyleCount(in, true, kLineStyleMinBytes, "line");
    for (int i = 0; i < lineCount; ++i) {
        lines_.emplace_back();
        lines_.back().read(in, tagCode, movie, drawn);
    }
}

void ShapeCharacterDef::read(Stream* in, int tagCode, bool withStyle, MovieDefinition* movie) {
    if (withStyle) {
        bound_.read(in);
        if (tagCode == kDefineShape4) {
            edgeBound_.read(in);
            const uint8_t strokes = in->readU8();
            nonScalingStrokes_ = (strokes & 2) != 0;
            scalingStrokes_ = (strokes & 1) != 0;
        }
        readStyles(in, tagCode, movie);
    }
    in->align();
    int fillBits = int(in->readUInt(4));
    int lineBits = int(in->readUInt(4));
    float x = 0, y = 0;
    int fillBase = 0, lineBase = 0;
    ShapePath current;
    // Stores the edges gathered so far and starts the next path at the pen with the same styles.
    // It runs before every change of position or style, so that edges already read keep the values
    // they were drawn with. Without edges it does nothing, and no empty path is stored.
    auto finishPath = [&]() {
        if (current.edges.empty()) return;
        geometry_.paths.push_back(current);
        current.edges.clear();
        current.newShape = false;
        current.ax = x;
        current.ay = y;
    };
    // Reading normally stops at an all-zero record; the tag's end stops a shape that lacks one.
    // Without an open tag only that record ends the loop.
    const int32_t end = in->getOpenTagCount() > 0 ? in->getTagEndPosition() : INT32_MAX;
    while (in->getPosition() <= end) {
        if (in->readBool()) {
            const bool straight = in->readBool();
            const int bits = int(in->readUInt(4)) + 2;
            ShapeEdge edge;
            if (straight) {
                if (in->readBool()) {
                    x += float(in->readSInt(bits));
                    y += float(in->readSInt(bits));
                } else if (in->readBool()) {
                    y += float(in->readSInt(bits));
                } else {
                    x += float(in->readSInt(bits));
                }
                // A straight edge has its control point on its end point, which is how
                // pathContains() tells it from a curve.
                edge.cx = edge.ax = x;
                edge.cy = edge.ay = y;
            } else {
                edge.cx = x + float(in->readSInt(bits));
                edge.cy = y + float(in->readSInt(bits));
                // The end point is stored relative to the control point, not to the pen.
                x = edge.ax = edge.cx + float(in->readSInt(bits));
                y = edge.ay = edge.cy + float(in->readSInt(bits));
            }
            current.edges.push_back(edge);
            continue;
        }
        const uint32_t flags = in->readUInt(5);
        if (flags == 0) break;
        if (flags & MOVE_TO) {
            finishPath();
            const int bits = int(in->readUInt(5));
            x = float(in->readSInt(bits));
            y = float(in->readSInt(bits));
            current.ax = x;
            current.ay = y;
        }
        // With a width of 0 bits there is no index in the stream, and the current fill stays.
        if ((flags & FILL0) && fillBits > 0) {
            finishPath();
            current.leftFill = styleIndex(in->readUInt(fillBits), fillBase, fills_.size(), withStyle);
        }
        if ((flags & FILL1) && fillBits > 0) {
            finishPath();
            current.rightFill = styleIndex(in->readUInt(fillBits), fillBase, fills_.size(), withStyle);
        }
        if ((flags & LINE) && lineBits > 0) {
            finishPath();
            current.line = styleIndex(in->readUInt(lineBits), lineBase, lines_.size(), withStyle);
        }
        if (flags & NEW_STYLES) {
            finishPath();
            current.leftFill = current.rightFill = current.line = -1;
            // An empty path marks where the new style lists begin.
            ShapePath separator;
            separator.newShape = true;
            geometry_.paths.push_back(separator);
            // The new styles are appended, so the bases must be taken before they are read: with
            // three fills present, index 1 means fill 4 from here on. The index widths are read
            // again because they belong to the new lists.
            fillBase = int(fills_.size());
            lineBase = int(lines_.size());
            readStyles(in, tagCode, movie, withStyle);
            fillBits = int(in->readUInt(4));
            lineBits = int(in->readUInt(4));
        }
    }
    finishPath();
    geometry_.fillStyleCount = int(fills_.size());
    geometry_.lineStyleCount = int(lines_.size());
}

void ShapeCharacterDef::display(Character* instance) {
    Character* parent = instance->getParent();
    // Shapes are drawn through a display list, so a parent is there; a lone one is taken at scale 1.
    const float pixelScale = parent ? parent->getPixelScale() : 1.0f;
    displayWithStyles(instance->getWorldMatrix(), instance->getWorldCxForm(), pixelScale, fills_, lines_);
}

void ShapeCharacterDef::displayWithStyles(const Matrix& matrix, const CxForm& cxform, float pixelScale,
                                          const std::vector<FillStyle>& fills,
                                          const std::vector<LineStyle>& lines) {
    const float maxScale = std::sqrt(
        std::max(matrix.a * matrix.a + matrix.b * matrix.b, matrix.c * matrix.c + matrix.d * matrix.d));
    if (std::fabs(maxScale) < kSmallestScale || pixelScale <= 0) return;
    // The error allowed in shape units: the larger the shape appears, the smaller it gets.
    const float error = 1.0f / maxScale / pixelScale * curveErrorFactor;
    // The sets are sorted from coarse to fine. Once the error exceeds three times a tolerance, the
    // sets after it are finer still and none can serve, so the search ends.
    for (const CachedSet& cached : meshCache_) {
        if (error > kBandWidth * cached.tolerance) break;
        if (error > cached.tolerance) {
            cached.set->display(matrix, cxform, fills, lines);
            return;
        }
    }
    // An error of 1 makes a set of tolerance 0.75, which then serves errors above 0.75 up to 2.25.
    // Small changes of scale in both directions therefore reuse it.
    CachedSet made{kFinerThanNeeded * error, std::unique_ptr<MeshSet>(new MeshSet)};
    MeshSet::tesselate(made.set.get(), geometry_, made.tolerance);
    made.set->display(matrix, cxform, fills, lines);
    meshCache_.push_back(std::move(made));
    // Restores the coarse to fine order that the search above depends on.
    std::stable_sort(meshCache_.begin(), meshCache_.end(),
                     [](const CachedSet& a, const CachedSet& b) { return a.tolerance > b.tolerance; });
}

std::vector<float> ShapeCharacterDef::meshTolerances() const {
    std::vector<float> out;
    for (const CachedSet& cached : meshCache_)
        out.push_back(cached.tolerance);
    return out;
}

bool ShapeCharacterDef::pointTestLocal(float x, float y) const {
    // The bound is compared in pixels and the paths in twips. The cheap test comes first, so a
    // stale bound would hide parts of the drawing from the point test.
    if (x < bound_.xMin || x > bound_.xMax || y < bound_.yMin || y > bound_.yMax) return false;
    const float tx = x * kTwipsPerPixel, ty = y * kTwipsPerPixel;
    for (const ShapePath& path : geometry_.paths)
        if (pathContains(path, tx, ty)) return true;
    return false;
}

void ShapeCharacterDef::copyShape(const ShapeCharacterDef& source) {
    fills_ = source.fills_;
    lines_ = source.lines_;
    geometry_ = source.geometry_;
    bound_ = source.bound_;
    edgeBound_ = source.edgeBound_;
    nonScalingStrokes_ = source.nonScalingStrokes_;
    scalingStrokes_ = source.scalingStrokes_;
    // The old meshes show the previous outline; the source's meshes are not copied and are made
    // again when drawn.
    clearMeshCache();
}

void ShapeCharacterDef::computeBound() {
    Rect r;
    // The limits start inside out so that the first point replaces them all. A shape without paths
    // keeps them, and pointTestLocal() then rejects every point.
    r.xMin = r.yMin = kFarAway;
    r.xMax = r.yMax = -kFarAway;
    auto take = [&r](float x, float y) {
        r.xMin = std::min(r.xMin, x);
        r.xMax = std::max(r.xMax, x);
        r.yMin = std::min(r.yMin, y);
        r.yMax = std::max(r.yMax, y);
    };
    for (const ShapePath& path : geometry_.paths) {
        take(path.ax, path.ay);
        for (const ShapeEdge& e : path.edges)
            take(e.ax, e.ay);
    }
    bound_.xMin = r.xMin / kTwipsPerPixel;
    bound_.xMax = r.xMax / kTwipsPerPixel;
    bound_.yMin = r.yMin / kTwipsPerPixel;
    bound_.yMax = r.yMax / kTwipsPerPixel;
}

} // namespace plume
