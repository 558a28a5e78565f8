/*
 * Hands drawing and point tests to the definition after applying this instance's placement;
 * without a definition no point hits it and nothing is drawn, though the display callback still
 * runs.
 */
#include "plume/display/GenericCharacter.h"

#include "plume/base/Point.h"
#include "plume/script/ClassIds.h"

namespace plume {

GenericCharacter::GenericCharacter(Player* player, CharacterDef* definition, Character* parent, int id)
    : Character(player, parent, id, CLASS_GENERIC_CHARACTER), definition_(definition) {
    if (definition) definition->getBound(&bounds_);
    advance(0); // nothing to advance
}

bool GenericCharacter::is(int classId) const {
    return classId == CLASS_GENERIC_CHARACTER || classId == CLASS_EVENT_DISPATCHER || Character::is(classId);
}

Character* GenericCharacter::getTopmostMouseEntity(float x, float y) {
    if (!definition_) return nullptr;
    Matrix inverse;
    // The point arrives in the parent's coordinates: for a character moved 100 to the right, x 105
    // is tested as local x 5.
    inverse.setInverse(getMatrix());
    const Point local = inverse.transform(Point(x, y));
    return definition_->pointTestLocal(local.x, local.y) ? this : nullptr;
}

bool GenericCharacter::hitTest(float x, float y, bool) {
    return getTopmostMouseEntity(x, y) != nullptr;
}

void GenericCharacter::display() {
    if (!getVisible()) return;
    updateMatrices();
    if (definition_) definition_->display(this);
    invokeDisplayCallback();
}

} // namespace plume
