#include "plume/display/Character.h"
#include "plume/display/SpriteInstance.h"
#include "plume/script/ClassIds.h"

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

void SpriteInstance::remark3DChildren() {
    for (const auto& entry : displayList_.entries) {
        Character* child = entry.get();
        if (!child || !child->is(CLASS_SPRITE_INSTANCE)) continue;
        TransformBlock* childBlock = child->getTransformBlock();
        if (childBlock && childBlock->has3DTransform) {
            childBlock->has3DTransform = false;
            child->markAs3D();
            if (child->contains3D()) continue; // marking went down already
        }
        child->remark3DChildren();
    }
}

} // namespace plume
