#pragma once

#include "plume/shapes/ShapeCharacterDef.h"

namespace plume {

struct Color;

// A shape that scripts draw into at run time, in twips: each call edits its styles and paths, and the
// next display tessellates it again. A path takes the fill and line current when it was opened.
class Canvas : public ShapeCharacterDef {
public:
    explicit Canvas(Player* player) : ShapeCharacterDef(player) {}

    bool is(int classId) const override;

    void beginFill(const Color& color);
    // Closes the path, ends the fill and bounds the drawing so far.
    void endFill();
    void lineStyle(int widthPixels, const Color& color);
    // No line from here on: a new path in the same shape.
    void noLineStyle();
    void moveTo(float x, float y);
    void lineTo(float x, float y);
    void curveTo(float cx, float cy, float ax, float ay);
    // Empties styles and paths; the bound stays as it was.
    void clear();
    void addPath(bool newShape);

    float penX() const { return penX_; }
    float penY() const { return penY_; }

private:
    void closePath();
    void addEdge(const ShapeEdge& edge);
    void updateCounts();

    float penX_ = 0;
    float penY_ = 0;
    int currentFill_ = 0;
    int currentLine_ = 0;
    int currentPath_ = -1;
};

} // namespace plume
