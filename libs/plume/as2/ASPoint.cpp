/*
 * Gives scripts a point with x, y and a computed length. add and subtract return a new point and
 * leave both operands alone, while normalize rescales the object itself. The coordinates live in
 * the object's floats and are reached by member id through getStandardMember and
 * setStandardMember, so natives and scripts work on the same values.
 */
#include "plume/as2/ASPoint.h"

#include "plume/script/BuiltinMethods.h"

#include <cmath>

namespace plume {

namespace {

constexpr int kMemberX = 0, kMemberY = 1, kMemberLength = 48;

ASPoint* pointArgument(const FunctionCall& call) {
    ASObject* object = call.arg(0).toObject();
    // Null stands for a missing argument or one that is not a point; add and subtract then leave
    // the result unset.
    return call.nargs >= 1 && object && object->is(ASPoint::kClassId) ? static_cast<ASPoint*>(object)
                                                                      : nullptr;
}

void add(const FunctionCall& call) {
    ASPoint* self = thisOf<ASPoint>(call);
    ASPoint* other = pointArgument(call);
    if (self && other)
        call.result->setObject(new ASPoint(callerPlayer(call), self->x + other->x, self->y + other->y));
}

void subtract(const FunctionCall& call) {
    ASPoint* self = thisOf<ASPoint>(call);
    ASPoint* other = pointArgument(call);
    if (self && other)
        call.result->setObject(new ASPoint(callerPlayer(call), self->x - other->x, self->y - other->y));
}

void normalize(const FunctionCall& call) {
    ASPoint* self = thisOf<ASPoint>(call);
    if (!self || call.nargs < 1) return;
    const float length = float(call.arg(0).toNumber());
    // A requested length of zero leaves the point as it is instead of collapsing it to the origin.
    if (length == 0) return;
    // The factor is worked out once, before x changes, so both coordinates are scaled by the same
    // amount: (3, 4) with length 10 gives 10 / 5 = 2 and the point (6, 8).
    const double scale = length / std::sqrt(double(self->x) * self->x + double(self->y) * self->y);
    self->x = float(self->x * scale);
    self->y = float(self->y * scale);
}

const BuiltinMethod kPointMethods[] = {{"add", add}, {"subtract", subtract}, {"normalize", normalize}};

} // namespace

ASPoint::ASPoint(Player* player, float x, float y) : ASObject(player), x(x), y(y) {
    installMethods(this, kPointMethods);
}

bool ASPoint::is(int classId) const {
    return classId == kClassId || ASObject::is(classId);
}

bool ASPoint::getStandardMember(int id, ASValue* out) {
    switch (id) {
    case kMemberX:
        out->setNumber(x);
        return true;
    case kMemberY:
        out->setNumber(y);
        return true;
    case kMemberLength:
        // Computed on each read, so it follows every change of x or y without being stored.
        out->setNumber(std::sqrt(x * x + y * y));
        return true;
    default:
        return false;
    }
}

// Only x and y can be set here; length gets false, just as an unknown id does.
bool ASPoint::setStandardMember(int id, const ASValue& value) {
    if (id == kMemberX)
        x = float(value.toNumber());
    else if (id == kMemberY)
        y = float(value.toNumber());
    else
        return false;
    return true;
}

void pointConstructor(const FunctionCall& call) {
    ASPoint* point = new ASPoint(callerPlayer(call), 0, 0);
    // Coordinates are taken only as a pair: one argument or three leave the point at (0, 0).
    if (call.nargs == 2) {
        point->x = float(call.arg(0).toNumber());
        point->y = float(call.arg(1).toNumber());
    }
    call.result->setObject(point);
}

} // namespace plume
