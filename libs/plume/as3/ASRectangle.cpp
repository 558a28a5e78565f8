/*
 * Implements a rectangle as four edges, from which width and height are worked out when read.
 * Script reaches the edges through member ids, and the native constructor and the two tests
 * through thisOf. createRectangleClass() ties these into one class. Nothing keeps the edges in
 * order: a negative width puts right before left, and contains then finds no point inside.
 */
#include "plume/as3/ASRectangle.h"

#include "plume/FunctionCall.h"
#include "plume/as3/ASClass.h"
#include "plume/as3/BuiltinPackages.h"
#include "plume/script/ASCppFunction.h"
#include "plume/script/BuiltinMethods.h"

namespace plume {

namespace {

// Two ids can stand for one edge: x and left share a field, and so do y and top.
enum RectangleMember {
    kMemberX = 0,
    kMemberY = 1,
    kMemberWidth = 8,
    kMemberHeight = 9,
    kMemberLeft = 64,
    kMemberRight = 65,
    kMemberTop = 66,
    kMemberBottom = 67,
};

ASObject* createRectangle(Player* player) {
    return new ASRectangle(player);
}

float argumentOrZero(const FunctionCall& call, int i) {
    return call.nargs > i ? float(call.arg(i).toNumber()) : 0.0f;
}

// Rectangle(x, y, width, height), each 0 when missing.
void constructRectangle(const FunctionCall& call) {
    ASRectangle* self = thisOf<ASRectangle>(call);
    if (!self) return;
    self->left = argumentOrZero(call, 0);
    self->top = argumentOrZero(call, 1);
    // The far edges are measured from left and top, so those must be set first: Rectangle(10, 20,
    // 30, 40) gives left 10, top 20, right 40 and bottom 60.
    self->right = self->left + argumentOrZero(call, 2);
    self->bottom = self->top + argumentOrZero(call, 3);
}

// Every edge is inclusive.
void contains(const FunctionCall& call) {
    ASRectangle* self = thisOf<ASRectangle>(call);
    // Exactly two arguments are needed; any other count answers false.
    if (!self || call.nargs != 2) {
        call.result->setBool(false);
        return;
    }
    const float x = float(call.arg(0).toNumber());
    const float y = float(call.arg(1).toNumber());
    // With edges 10 to 40 across and 20 to 60 down, the point (40, 60) is inside and (41, 60) is
    // not.
    call.result->setBool(self->left <= x && x <= self->right && self->top <= y && y <= self->bottom);
}

// Rectangles touching along an edge or at a corner intersect.
void intersects(const FunctionCall& call) {
    ASRectangle* self = thisOf<ASRectangle>(call);
    ASObject* argument = call.nargs == 1 ? call.arg(0).toObject() : nullptr;
    // The class is tested before the cast below, so a number, a null or another kind of object
    // gives false.
    if (!self || !argument || !argument->is(ASRectangle::kClassId)) {
        call.result->setBool(false);
        return;
    }
    const ASRectangle* r = static_cast<ASRectangle*>(argument);
    // On each axis, neither rectangle may end before the other starts: spans 10 to 40 and 40 to 50
    // meet at 40, while 10 to 40 and 41 to 50 do not.
    call.result->setBool(self->right >= r->left && r->right >= self->left && r->bottom >= self->top &&
                         r->top <= self->bottom);
}

} // namespace

ASRectangle::ASRectangle(Player* player) : ASObject(player) {}

bool ASRectangle::is(int classId) const {
    return classId == kClassId || classId == 0;
}

bool ASRectangle::getStandardMember(int id, ASValue* out) {
    switch (id) {
    case kMemberX:
    case kMemberLeft:
        out->setNumber(left);
        return true;
    case kMemberY:
    case kMemberTop:
        out->setNumber(top);
        return true;
    case kMemberWidth:
        out->setNumber(right - left);
        return true;
    case kMemberHeight:
        out->setNumber(bottom - top);
        return true;
    case kMemberRight:
        out->setNumber(right);
        return true;
    case kMemberBottom:
        out->setNumber(bottom);
        return true;
    default:
        return false;
    }
}

bool ASRectangle::setStandardMember(int id, const ASValue& value) {
    const float v = float(value.toNumber());
    switch (id) {
    case kMemberX:
    case kMemberLeft:
        // The right edge stays: with edges 10 and 40, writing x = 20 cuts the width from 30 to 20.
        left = v;
        return true;
    case kMemberY:
    case kMemberTop:
        top = v;
        return true;
    case kMemberWidth:
        // Measured from the left edge as it is now, so the order of writes matters. From an empty
        // rectangle, x = 10 and then width = 5 gives 10 to 15; the other way round, right stays at
        // 5 and the width reads -5.
        right = left + v;
        return true;
    case kMemberHeight:
        bottom = top + v;
        return true;
    case kMemberRight:
        right = v;
        return true;
    case kMemberBottom:
        bottom = v;
        return true;
    default:
        return false;
    }
}

ASClass* createRectangleClass(Player* player) {
    // The class gets two functions: createRectangle makes an object with all edges 0, and
    // constructRectangle fills them from the script's arguments.
    ASClass* klass =
        new ASClass(player, String("Rectangle"), &createRectangle,
                    ASValue(static_cast<ASObject*>(new ASCppFunction(player, &constructRectangle))));
    const char* const names[] = {"contains", "intersects"};
    const NativeFunction natives[] = {&contains, &intersects};
    // The count must match both arrays, where each name stands at its function's index.
    addBuiltinMethods(klass, names, natives, 2);
    return klass;
}

} // namespace plume
