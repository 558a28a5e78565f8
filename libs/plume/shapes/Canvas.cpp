/*
 * Turns drawing calls into the style lists and paths that the base class tessellates. Style calls
 * append a style, make it current and open a new path; lineTo() and curveTo() add edges to the
 * open path, opening one if needed. Style indices are one-based, with 0 for none. Every change to
 * the paths drops the cached meshes, which were made from the old ones.
 */
#include "plume/shapes/Canvas.h"

#include "plume/base/Color.h"
#include "plume/script/ClassIds.h"

namespace plume {

namespace {

constexpr int kCanvasClass = 24;

} // namespace

bool Canvas::is(int classId) const {
    return classId == kCanvasClass || classId == CLASS_CHARACTER_DEF;
}

// The tessellator is given geometry_ alone, so its counts must follow each change of the lists.
void Canvas::updateCounts() {
    geometry_.fillStyleCount = int(fills_.size());
    geometry_.lineStyleCount = int(lines_.size());
}

void Canvas::beginFill(const Color& color) {
    FillStyle fill;
    fill.type = FillStyle::SOLID;
    fill.color = color;
    fills_.push_back(fill);
    // The size after the append is the one-based index: the first fill is 1.
    currentFill_ = int(fills_.size());
    updateCounts();
    addPath(true);
}

void Canvas::endFill() {
    if (currentPath_ >= 0) closePath();
    currentPath_ = -1;
    currentFill_ = 0;
    computeBound();
}

void Canvas::lineStyle(int widthPixels, const Color& color) {
    LineStyle line;
    line.width = float(widthPixels);
    line.color = color;
    lines_.push_back(line);
    currentLine_ = int(lines_.size());
    updateCounts();
    addPath(false);
}

void Canvas::noLineStyle() {
    currentLine_ = 0;
    addPath(false);
}

void Canvas::moveTo(float x, float y) {
    if (x == penX_ && y == penY_) return;
    penX_ = x;
    penY_ = y;
    addPath(false);
}

void Canvas::addEdge(const ShapeEdge& edge) {
    // This must come before the pen moves, since the new path starts at the pen.
    if (currentPath_ < 0) addPath(true);
    penX_ = edge.ax;
    penY_ = edge.ay;
    geometry_.paths[size_t(currentPath_)].edges.push_back(edge);
    clearMeshCache();
}

void Canvas::lineTo(float x, float y) {
    ShapeEdge edge;
    edge.cx = edge.ax = x;
    edge.cy = edge.ay = y;
    addEdge(edge);
}

void Canvas::curveTo(float cx, float cy, float ax, float ay) {
    ShapeEdge edge;
    edge.cx = cx;
    edge.cy = cy;
    edge.ax = ax;
    edge.ay = ay;
    addEdge(edge);
}

void Canvas::clear() {
    fills_.clear();
    lines_.clear();
    geometry_.paths.clear();
    updateCounts();
    penX_ = penY_ = 0;
    currentFill_ = currentLine_ = 0;
    currentPath_ = -1;
    clearMeshCache();
}

void Canvas::addPath(bool newShape) {
    if (currentPath_ >= 0 && currentFill_ != 0) closePath();
    ShapePath path;
    path.leftFill = currentFill_;
    path.rightFill = 0;
    path.line = currentLine_;
    path.ax = penX_;
    path.ay = penY_;
    path.newShape = newShape;
    geometry_.paths.push_back(path);
    currentPath_ = int(geometry_.paths.size()) - 1;
    clearMeshCache();
}

void Canvas::closePath() {
    // An outline from (0,0) through (100,0) to (100,100) gets a straight edge back to (0,0). The
    // pen stays where it was.
    ShapePath& path = geometry_.paths[size_t(currentPath_)];
    if (path.edges.empty()) return;
    const ShapeEdge& last = path.edges.back();
    if (last.ax == path.ax && last.ay == path.ay) return;
    ShapeEdge back;
    back.cx = back.ax = path.ax;
    back.cy = back.ay = path.ay;
    path.edges.push_back(back);
}

} // namespace plume
