/*
 * Moves a character with the mouse while it is the one being dragged. The drag state is fetched
 * through the parents, and any other character returns false at once; the dragged one asks to be
 * advanced again, so the next frame follows the mouse too.
 */
#include "plume/base/Finite.h"
#include "plume/base/Matrix.h"
#include "plume/base/Point.h"
#include "plume/display/Character.h"

#include <algorithm>

namespace plume {

namespace {

float clampToBounds(float value, float low, float high) {
    return value <= low ? low : std::min(value, high);
}

} // namespace

void Character::getDragState(DragState* state) {
    if (Character* parent = getParent()) parent->getDragState(state);
}

bool Character::doMouseDrag() {
    DragState state;
    getDragState(&state);
    if (state.character.get() != this) return false;
    setNeedsAdvance();

    int mouseX = 0, mouseY = 0, buttons = 0;
    if (Character* root = getRootMovie()) root->getMouseState(&mouseX, &mouseY, &buttons);
    // The mouse in the parent's coordinates, where the matrix places this character.
    Matrix toParent;
    if (Character* parent = getParent()) toParent.setInverse(parent->getWorldMatrix());
    const Point mouse = toParent.transform(Point{float(mouseX), float(mouseY)});

    Matrix placed = getMatrix();
    float x = mouse.x, y = mouse.y;
    if (!state.lockCenter) {
        // The first step records where the character was grabbed, and storing it keeps the
        // character from jumping: grabbed at 120 with tx 100 the offset is 20, so a mouse at 150
        // places it at 130.
        if (!state.offsetKnown) {
            state.offsetX = mouse.x - placed.tx;
            state.offsetY = mouse.y - placed.ty;
            state.offsetKnown = true;
            setDragState(state);
        }
        x -= state.offsetX;
        y -= state.offsetY;
    }
    x = finite(x);
    y = finite(y);
    if (state.hasBounds) {
        x = clampToBounds(x, state.xMin, state.xMax);
        y = clampToBounds(y, state.yMin, state.yMax);
    }
    placed.tx = x;
    placed.ty = y;
    writeMatrix(placed);
    return true;
}

} // namespace plume
