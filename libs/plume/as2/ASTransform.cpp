/*
 * Exposes a display object's matrix and colour transform to scripts as members of one object. The
 * constructor calls refresh, which copies the target's current values into new script objects kept
 * as hidden members. Assigning matrix or colorTransform goes through setStandardMember, which
 * stores the new object and applies it to the target. The target is held weakly, so the members
 * outlive it but no longer affect anything.
 */
#include "plume/as2/ASTransform.h"

#include "plume/as2/ASColorTransform.h"
#include "plume/as2/ASMatrix.h"
#include "plume/base/String.h"
#include "plume/display/Character.h"
#include "plume/script/BuiltinMethods.h"
#include "plume/script/ClassIds.h"

namespace plume {

namespace {

enum Member {
    kMatrix = 44,
    kConcatenatedMatrix = 45,
    kColorTransform = 46,
    kConcatenatedColorTransform = 47
};

// A checked cast: null for a value that holds no object or one of another class.
template <typename T> T* valueOf(const ASValue& value) {
    ASObject* object = value.toObject();
    return object && object->is(T::kClassId) ? static_cast<T*>(object) : nullptr;
}

} // namespace

ASTransform::ASTransform(Player* player, Character* target) : ASObject(player), target_(target) {
    refresh();
}

bool ASTransform::is(int classId) const {
    return classId == kClassId || ASObject::is(classId);
}

void ASTransform::keep(const char* name, const ASValue& value) {
    ASValue hidden(value);
    // The flag goes on a copy, since the caller's value is const; it keeps the member out of
    // script enumeration.
    hidden.setFlags(ASValue::DONT_ENUM);
    ASObject::setMember(String(name), hidden);
}

void ASTransform::refresh() {
    Character* target = target_.get();
    // With the target gone, members made earlier keep their last values.
    if (!target) return;
    Player* player = getPlayer();
    keep("colorTransform", ASValue(new ASColorTransform(player, target->getCxForm())));
    keep("concatenatedColorTransform", ASValue(new ASColorTransform(player, target->getWorldCxForm())));
    // The new object holds a copy of the matrix, so calling its methods does not move the target;
    // the script has to assign the matrix back for that.
    keep("matrix", ASValue(new ASMatrix(player, &target->getMatrix())));
    keep("concatenatedMatrix", ASValue(new ASMatrix(player, &target->getWorldMatrix())));
    const Character::TransformBlock* block = target->getTransformBlock();
    // The 3D members are made only for a sprite that has a 3D transform; on others they are not
    // set at all.
    if (target->is(CLASS_SPRITE_INSTANCE) && block && block->has3DTransform) {
        keep("_z", ASValue(block->z));
        keep("_xrotation", ASValue(block->xRotation));
        keep("_yrotation", ASValue(block->yRotation));
    }
}

bool ASTransform::getStandardMember(int id, ASValue* out) {
    if (id == kConcatenatedMatrix) return getMemberByName(String("concatenatedMatrix"), out);
    if (id != kConcatenatedColorTransform || !getMemberByName(String("concatenatedColorTransform"), out))
        return false;
    Character* target = target_.get();
    if (ASColorTransform* world = valueOf<ASColorTransform>(*out))
        if (target) world->cxform = target->getWorldCxForm();
    return true;
}

bool ASTransform::setStandardMember(int id, const ASValue& value) {
    Character* target = target_.get();
    switch (id) {
    case kMatrix:
        // A value of another class is accepted without effect: the old matrix stays and the call
        // still reports the member as handled.
        if (ASMatrix* matrix = valueOf<ASMatrix>(value)) {
            keep("matrix", value);
            if (target) target->setMatrix(matrix->matrix);
        }
        return true;
    case kColorTransform:
        if (ASColorTransform* cxform = valueOf<ASColorTransform>(value)) {
            keep("colorTransform", value);
            if (target) target->setCxForm(cxform->cxform);
        }
        return true;
    case kConcatenatedMatrix:
    // Both world values follow from the target's place in the display tree, so assignments are
    // reported as handled and dropped.
    case kConcatenatedColorTransform:
        return true;
    default:
        return false;
    }
}

void transformConstructor(const FunctionCall& call) {
    ASObject* target = call.arg(0).toObject();
    // A wrong argument count or something other than a display object gives null instead of a
    // Transform without a target.
    if (call.nargs != 1 || !target || !target->is(CLASS_CHARACTER)) {
        call.result->setObject(nullptr);
        return;
    }
    call.result->setObject(new ASTransform(callerPlayer(call), static_cast<Character*>(target)));
}

} // namespace plume
