/*
 * Reads a start and an end shape from one morph tag and draws the blend between them at an
 * instance's ratio. read() fills both shapes' styles in step, then their edges, and copies the
 * start shape as the working copy. display() has interpolate() overwrite that copy in place, then
 * tessellates it if the ratio has changed. The definition holds a single working copy and mesh
 * set, so instances shown at different ratios take turns replacing them.
 */
#include "plume/shapes/MorphShapeCharacterDef.h"

#include "plume/base/CxForm.h"
#include "plume/base/Matrix.h"
#include "plume/base/Stream.h"
#include "plume/display/Character.h"
#include "plume/movie/BitmapCharacter.h"
#include "plume/movie/MovieDefinition.h"

#include <algorithm>
#include <cmath>

namespace plume {

namespace {

constexpr int kDefineMorphShape2 = 84;
// The least a morph style takes: a fill's type byte alone (an unknown type); a line's two widths, its
// flags and a fill of one byte.
constexpr int kMorphFillMinBytes = 1;
constexpr int kMorphLineMinBytes = 7;
constexpr int kMiterJoin = 2;
constexpr int kReservedLineBits = 5;
constexpr float kTwipsTolerance = 20.0f;
constexpr float kMorphFinerThanNeeded = 0.75f;
constexpr float kMorphSmallestScale = 1e-6f;
constexpr uint32_t kWidthMask = 0xFFFF;

Matrix inverseOf(const Matrix& m) {
    Matrix inverse;
    inverse.setInverse(m);
    return inverse;
}

// Start and end values alternate in the stream, so both styles are filled in one pass. The type is
// stored once and shared. A type that matches no branch takes nothing beyond its own byte.
void readMorphFill(Stream* in, int tagCode, MovieDefinition* movie, FillStyle* start, FillStyle* end) {
    start->type = end->type = in->readU8();
    if (start->type == FillStyle::SOLID) {
        start->color.readRGBA(in);
        end->color.readRGBA(in);
    } else if (start->type == FillStyle::LINEAR_GRADIENT || start->type == FillStyle::RADIAL_GRADIENT) {
        const Matrix base = FillStyle::gradientBase(start->type == FillStyle::RADIAL_GRADIENT);
        Matrix startMatrix, endMatrix;
        startMatrix.read(in);
        endMatrix.read(in);
        // The file's matrix leads from the gradient square to the shape; its inverse leads from a
        // point of the shape back to the gradient.
        start->gradientMatrix = multiply(base, inverseOf(startMatrix));
        end->gradientMatrix = multiply(base, inverseOf(endMatrix));
        const int count = in->readU8();
        start->gradients.resize(count);
        end->gradients.resize(count);
        for (int i = 0; i < count; ++i) {
            start->gradients[i].read(in, tagCode);
            end->gradients[i].read(in, tagCode);
        }
        // With no gradient entries there is no first colour to take, and the styles keep the
        // colour they had.
        if (count > 0) {
            start->color = start->gradients[0].color;
            end->color = end->gradients[0].color;
        }
    } else if (start->isBitmap()) {
        const int id = in->readU16();
        // The tag names one bitmap for both ends, so only its matrix can change during the morph.
        // Without a movie there is none to look up.
        start->bitmapCharacter = end->bitmapCharacter = movie ? movie->getBitmapCharacter(id) : nullptr;
        Matrix startMatrix, endMatrix;
        startMatrix.read(in);
        endMatrix.read(in);
        start->bitmapMatrix = inverseOf(startMatrix);
        end->bitmapMatrix = inverseOf(endMatrix);
    }
}

void readMorphLine(Stream* in, int tagCode, MovieDefinition* movie, LineStyle* start, LineStyle* end) {
    start->width = in->readU16();
    end->width = in->readU16();
    // The flags fill two bytes, and even the unused bits must be read to keep the stream in step.
    // The older tag has none of them and goes straight on to the colours.
    if (tagCode == kDefineMorphShape2) {
        start->startCap = end->startCap = uint8_t(in->readUInt(2));
        start->join = end->join = uint8_t(in->readUInt(2));
        start->hasFill = end->hasFill = uint8_t(in->readUInt(1));
        in->readUInt(3); // no horizontal or vertical scale, pixel hinting
        in->readUInt(kReservedLineBits);
        in->readUInt(1); // no close
        start->endCap = end->endCap = uint8_t(in->readUInt(2));
        // Only a miter join is followed by a limit, which is read past.
        if (start->join == kMiterJoin) in->readU16();
        if (start->hasFill) {
            // The fill is read past; such a line draws in opaque white.
            FillStyle ignoredStart, ignoredEnd;
            readMorphFill(in, tagCode, movie, &ignoredStart, &ignoredEnd);
            start->color = end->color = Color{0xFF, 0xFF, 0xFF, 0xFF};
            // A line with a fill has no colours after it, so reading them here would eat into the
            // next style.
            return;
        }
    }
    start->color.readRGBA(in);
    end->color.readRGBA(in);
}

float lerp(float from, float to, float t) {
    return from + t * (to - from);
}

ShapeEdge lerpEdge(const ShapeEdge& from, const ShapeEdge& to, float t) {
    ShapeEdge e;
    e.cx = lerp(from.cx, to.cx, t);
    e.cy = lerp(from.cy, to.cy, t);
    e.ax = lerp(from.ax, to.ax, t);
    e.ay = lerp(from.ay, to.ay, t);
    return e;
}

} // namespace

MorphShapeCharacterDef::MorphShapeCharacterDef(Player* player)
    : ShapeCharacterDef(player), start_(new ShapeCharacterDef(player)), end_(new ShapeCharacterDef(player)) {}

MorphShapeCharacterDef::~MorphShapeCharacterDef() {
    end_.reset();
    start_.reset();
    cachedSet_.reset();
}

void MorphShapeCharacterDef::read(Stream* in, int tagCode, MovieDefinition* movie) {
    Rect bound;
    bound.read(in);
    start_->setBound(bound);
    bound.read(in);
    end_->setBound(bound);
    if (tagCode == kDefineMorphShape2) {
        // Two edge bounds, one for each shape, are read only to get past them.
        Rect edgeBounds;
        edgeBounds.read(in);
        edgeBounds.read(in);
        const uint8_t strokes = in->readU8();
        nonScalingStrokes_ = (strokes & 2) != 0;
        scalingStrokes_ = (strokes & 1) != 0;
    }
    endEdgesOffset_ = in->readU32();
    fillStyleCount_ = readStyleCount(in, true, kMorphFillMinBytes, "morph fill");
    for (int i = 0; i < fillStyleCount_; ++i) {
        // One style goes to each shape per turn, so an index means the same style in both lists.
        FillStyle start, end;
        readMorphFill(in, tagCode, movie, &start, &end);
        start_->editFillStyles().push_back(start);
        end_->editFillStyles().push_back(end);
    }
    lineStyleCount_ = readStyleCount(in, true, kMorphLineMinBytes, "morph line");
    for (int i = 0; i < lineStyleCount_; ++i) {
        LineStyle start, end;
        readMorphLine(in, tagCode, movie, &start, &end);
        start_->editLineStyles().push_back(start);
        end_->editLineStyles().push_back(end);
    }
    // The bounds and styles are already in place, so both shapes are read without them and their
    // style indices are not checked against the lists.
    start_->read(in, tagCode, false, movie);
    in->align();
    end_->read(in, tagCode, false, movie);

    // The working copy has the start shape's structure.
    fills_ = start_->fillStyles();
    lines_ = start_->lineStyles();
    geometry_ = start_->geometry();
}

// Writes the bound, styles and paths for one ratio into the working copy: 0 gives the start
// shape's values, 1 the end's. Results come from the two source shapes and not from the previous
// blend, so ratios may come in any order without errors adding up.
void MorphShapeCharacterDef::interpolate(float ratio) {
    Rect startBound, endBound;
    start_->getBound(&startBound);
    end_->getBound(&endBound);
    bound_.xMin = lerp(startBound.xMin, endBound.xMin, ratio);
    bound_.xMax = lerp(startBound.xMax, endBound.xMax, ratio);
    bound_.yMin = lerp(startBound.yMin, endBound.yMin, ratio);
    bound_.yMax = lerp(startBound.yMax, endBound.yMax, ratio);

    const std::vector<FillStyle>& startFills = start_->fillStyles();
    const std::vector<FillStyle>& endFills = end_->fillStyles();
    for (size_t i = 0; i < fills_.size() && i < endFills.size(); ++i)
        fills_[i].setLerp(startFills[i], endFills[i], ratio);
    const std::vector<LineStyle>& startLines = start_->lineStyles();
    const std::vector<LineStyle>& endLines = end_->lineStyles();
    for (size_t i = 0; i < lines_.size() && i < endLines.size(); ++i) {
        // Widths are whole units: the integer parts are interpolated and rounded half up.
        const int from = int(startLines[i].width), to = int(endLines[i].width);
        // Widths of 20 and 41 at ratio 0.5 give 30.5, and adding 0.5 before the cut to an integer
        // gives 31. The mask keeps the 16 bits a width has in the file.
        lines_[i].width = float(uint32_t(lerp(float(from), float(to), ratio) + 0.5f) & kWidthMask);
        lines_[i].color.setLerp(startLines[i].color, endLines[i].color, ratio);
    }

    // End edges are matched by their place in the whole edge sequence; an edge without a partner in the
    // end shape (which may have fewer) keeps its start values.
    const std::vector<ShapePath>& startPaths = start_->geometry().paths;
    const std::vector<ShapePath>& endPaths = end_->geometry().paths;
    // The next partner is edge k of end path n. Both run on across the start paths: a start path
    // of three edges facing end paths of two edges and one takes its third partner from the second
    // end path.
    size_t n = 0, k = 0;
    // Keeps the rule that n names a path with at least one edge or lies past the last path;
    // edges[k] below relies on it.
    auto skipEmptyEndPaths = [&]() {
        while (n < endPaths.size() && endPaths[n].edges.empty())
            ++n;
    };
    skipEmptyEndPaths();
    for (size_t i = 0; i < geometry_.paths.size(); ++i) {
        const ShapePath& from = startPaths[i];
        ShapePath& path = geometry_.paths[i];
        path.leftFill = from.rightFill;
        path.rightFill = from.leftFill;
        path.line = from.line;
        const bool hasPartner = n < endPaths.size();
        path.ax = hasPartner ? lerp(from.ax, endPaths[n].ax, ratio) : from.ax;
        path.ay = hasPartner ? lerp(from.ay, endPaths[n].ay, ratio) : from.ay;
        for (size_t j = 0; j < from.edges.size(); ++j) {
            // The end shape has run out of edges, so the rest of the start outline stays where it
            // is.
            if (n >= endPaths.size()) {
                path.edges[j] = from.edges[j];
                continue;
            }
            path.edges[j] = lerpEdge(from.edges[j], endPaths[n].edges[k], ratio);
            if (++k >= endPaths[n].edges.size()) {
                k = 0;
                ++n;
                skipEmptyEndPaths();
            }
        }
    }
}

void MorphShapeCharacterDef::display(Character* instance) {
    const float ratio = instance->getRatio();
    interpolate(ratio);
    const Matrix& matrix = instance->getWorldMatrix();
    const CxForm& cxform = instance->getWorldCxForm();
    // The longer of the matrix's two axis vectors, so a stretched shape is tessellated finely
    // enough for its larger direction.
    const float maxScale = std::sqrt(
        std::max(matrix.a * matrix.a + matrix.b * matrix.b, matrix.c * matrix.c + matrix.d * matrix.d));
    Character* parent = instance->getParent();
    const float pixelScale = parent ? parent->getPixelScale() : 1.0f;
    // A change of scale alone does not lead here: the mesh made for this ratio is drawn again at
    // the new size.
    if (ratio != lastRatio_ || !cachedSet_) {
        // A scale this small would make the division below useless. Leaving before lastRatio_ is
        // set means a later display at the same ratio still tessellates.
        if (maxScale < kMorphSmallestScale || pixelScale <= 0) return;
        cachedSet_.reset(new MeshSet);
        lastRatio_ = ratio;
        // The tolerance shrinks as the shape grows on screen: a scale of 2 with a pixel scale of 1
        // gives 20 / 2 * 0.75 = 7.5.
        MeshSet::tesselate(cachedSet_.get(), geometry_,
                           kTwipsTolerance / maxScale / pixelScale * kMorphFinerThanNeeded);
        ++tessellations_;
    }
    cachedSet_->display(matrix, cxform, fills_, lines_);
}

} // namespace plume
