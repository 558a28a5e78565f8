/*
 * Marks a character as 3D, tells its ancestors up to the nearest 3D one, and marks those in
 * between, so that no flat level separates two 3D ones.
 */
#include "plume/display/Character.h"

namespace plume {

void Character::markAs3D() {
    TransformBlock& own = block();
    if (own.has3DTransform) return;
    own.has3DTransform = true;
    for (Character* up = getParent(); up; up = up->getParent()) {
        up->setContains3D();
        const TransformBlock* upBlock = up->getTransformBlock();
        if (upBlock && upBlock->has3DTransform) {
            for (Character* between = getParent(); between != up; between = between->getParent())
                between->block().has3DTransform = true;
            break;
        }
    }
    if (contains3D()) remark3DChildren();
}

} // namespace plume
