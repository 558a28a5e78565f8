/*
 * Draws a bitmap as a flat quad and answers bound and hit queries for it. display() and
 * pointTestLocal() both start from getBound(), so the drawn area and the hit area agree, and
 * without a bitmap the bound stays a default Rect. drawBitmapQuad() reads no member of the class,
 * so it can draw over a rectangle the caller chooses.
 */
#include "plume/movie/BitmapCharacter.h"

#include "plume/base/Matrix.h"
#include "plume/base/Rect.h"
#include "plume/display/Character.h"
#include "plume/render/RenderHandler.h"
#include "plume/script/ClassIds.h"

namespace plume {

namespace {

constexpr int kQuadPoints = 4;
constexpr int kQuadIndices = 6;

} // namespace

BitmapCharacter::BitmapCharacter(Player* player, BitmapInfo* bitmap)
    : CharacterDef(player), bitmap_(bitmap) {}

bool BitmapCharacter::is(int classId) const {
    return classId == CLASS_BITMAP_CHARACTER || CharacterDef::is(classId);
}

void BitmapCharacter::getBound(Rect* bound) const {
    *bound = Rect();
    if (!bitmap_) return;
    bound->xMax = float(bitmap_->getWidth());
    bound->yMax = float(bitmap_->getHeight());
}

void drawBitmapQuad(Character* instance, BitmapInfo* bitmap, const Rect& bound) {
    RenderHandler* handler = getRenderHandler();
    if (!handler || !bitmap) return;
    // Corners run (xMin, yMin), (xMax, yMin), (xMin, yMax), (xMax, yMax), so the triangles 0 1 2
    // and 1 2 3 share the diagonal from corner 1 to corner 2.
    const float quad[] = {bound.xMin, bound.yMin, bound.xMax, bound.yMin,
                          bound.xMin, bound.yMax, bound.xMax, bound.yMax};
    static const uint16_t kTriangles[] = {0, 1, 2, 1, 2, 3};
    handler->setMatrix(instance->getWorldMatrix());
    handler->setCxForm(instance->getWorldCxForm());
    handler->fillStyleBitmap(0, bitmap, Matrix(), RenderHandler::WRAP_CLAMP);
    handler->drawTriangleList(quad, nullptr, kQuadPoints, kTriangles, kQuadIndices);
}

void BitmapCharacter::display(Character* instance) {
    Rect bound;
    getBound(&bound);
    drawBitmapQuad(instance, bitmap_.get(), bound);
}

bool BitmapCharacter::pointTestLocal(float x, float y) const {
    Rect bound;
    getBound(&bound);
    return x >= bound.xMin && x <= bound.xMax && y >= bound.yMin && y <= bound.yMax;
}

} // namespace plume
