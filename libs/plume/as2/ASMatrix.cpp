/*
 * Gives scripts a 2D affine matrix and the operations on it. rotate, scale and concat each build
 * or fetch a second matrix and go through premultiply, which changes the object in place, while
 * translate edits the offsets directly. clone and transformPoint leave the matrix alone and return
 * new objects. Calls with too few arguments or an argument of the wrong class change nothing.
 */
#include "plume/as2/ASMatrix.h"

#include "plume/as2/ASPoint.h"
#include "plume/script/BuiltinMethods.h"

namespace plume {

namespace {

constexpr int kValueCount = 6;

// The values in constructor order: a, b, c, d, tx, ty.
float* valueAt(Matrix& m, int i) {
    // The index must be 0 to 5; matrixConstructor's loop bound keeps it there.
    float* const values[kValueCount] = {&m.a, &m.b, &m.c, &m.d, &m.tx, &m.ty};
    return values[i];
}

// this = left * this.
void premultiply(const FunctionCall& call, const Matrix& left) {
    // Multiplying on the left makes the new transform act after those already held: translating by
    // (10, 0) and then scaling by 2 leaves tx at 20.
    if (ASMatrix* self = thisOf<ASMatrix>(call)) self->matrix = multiply(left, self->matrix);
}

void translate(const FunctionCall& call) {
    ASMatrix* self = thisOf<ASMatrix>(call);
    if (!self || call.nargs < 2) return;
    // Adding to the offsets equals premultiplying by a pure translation, so no second matrix is
    // needed.
    self->matrix.tx = finiteFloat(self->matrix.tx + call.arg(0).toNumber());
    self->matrix.ty = finiteFloat(self->matrix.ty + call.arg(1).toNumber());
}

void rotate(const FunctionCall& call) {
    if (call.nargs < 1) return;
    Matrix rotation;
    rotation.setScaleRotation(1, 1, float(call.arg(0).toNumber()));
    premultiply(call, rotation);
}

void scale(const FunctionCall& call) {
    if (call.nargs < 2) return;
    Matrix scaling;
    scaling.setScaleRotation(float(call.arg(0).toNumber()), float(call.arg(1).toNumber()), 0);
    premultiply(call, scaling);
}

void concat(const FunctionCall& call) {
    ASObject* other = call.arg(0).toObject();
    if (call.nargs < 1 || !other || !other->is(ASMatrix::kClassId)) return;
    premultiply(call, static_cast<ASMatrix*>(other)->matrix);
}

void clone(const FunctionCall& call) {
    if (ASMatrix* self = thisOf<ASMatrix>(call))
        call.result->setObject(new ASMatrix(callerPlayer(call), &self->matrix));
}

void invert(const FunctionCall& call) {
    if (ASMatrix* self = thisOf<ASMatrix>(call)) self->matrix.setInverse(self->matrix);
}

void transformPoint(const FunctionCall& call) {
    ASMatrix* self = thisOf<ASMatrix>(call);
    ASObject* object = call.arg(0).toObject();
    if (!self || call.nargs < 1 || !object || !object->is(ASPoint::kClassId)) return;
    const ASPoint* p = static_cast<ASPoint*>(object);
    const Matrix& m = self->matrix;
    // Each output coordinate takes one row of the matrix: with a = 2, b = 0 and tx = 5, the point
    // (3, 4) gets x = 2 * 3 + 0 * 4 + 5 = 11.
    call.result->setObject(
        new ASPoint(callerPlayer(call), m.a * p->x + m.b * p->y + m.tx, m.c * p->x + m.d * p->y + m.ty));
}

const BuiltinMethod kMatrixMethods[] = {
    {"translate", translate},
    {"rotate", rotate},
    {"scale", scale},
    {"concat", concat},
    {"clone", clone},
    {"invert", invert},
    {"transformPoint", transformPoint},
};

} // namespace

ASMatrix::ASMatrix(Player* player, const Matrix* source) : ASObject(player) {
    if (source) matrix = *source;
    installMethods(this, kMatrixMethods);
}

bool ASMatrix::is(int classId) const {
    return classId == kClassId || ASObject::is(classId);
}

void matrixConstructor(const FunctionCall& call) {
    ASMatrix* made = new ASMatrix(callerPlayer(call), nullptr);
    // Missing arguments keep the identity's values and those past the sixth are ignored, so a
    // single argument 2 sets a and leaves the rest.
    for (int i = 0; i < call.nargs && i < kValueCount; ++i)
        *valueAt(made->matrix, i) = finiteFloat(call.arg(i));
    call.result->setObject(made);
}

} // namespace plume
