/*
 * Brackets the drawing of a container's children: the constructor opens an effect pass or sets a
 * blend mode, and the destructor closes the same one. Filters that change the picture win over the
 * blend mode, and a file-wide count lets just the outermost blending container set its mode.
 */
#include "plume/display/ContainerEffect.h"

#include "plume/base/Matrix.h"
#include "plume/base/Rect.h"
#include "plume/display/Character.h"
#include "plume/display/Transform3D.h"
#include "plume/render/Effect.h"
#include "plume/render/RenderHandler.h"

namespace plume {

namespace {

constexpr float kSmallestVisibleBlur = 1.0f;

// The containers drawing under the blend mode they set; the player draws on one thread.
int blendModesSet = 0;

bool changesPicture(const Filter& filter) {
    switch (filter.kind) {
    case Filter::COLOR_MATRIX:
        return true;
    case Filter::BLUR:
        // Strictly greater: a blur of 1 by 1 needs no pass, 1 by 1.5 does.
        return filter.blurX > kSmallestVisibleBlur || filter.blurY > kSmallestVisibleBlur;
    case Filter::DISPLACEMENT_MAP:
        return filter.scaleX != 0 || filter.scaleY != 0;
    default:
        return false;
    }
}

bool needsEffectPass(const Effect& effect) {
    for (int i = 0; i < effect.filters.size(); ++i)
        if (changesPicture(effect.filters[i])) return true;
    return false;
}

} // namespace

ContainerEffect::ContainerEffect(Character* container) : container_(container), handler_(getRenderHandler()) {
    // Without a handler both flags stay false, so the destructor does nothing.
    if (!handler_) return;
    const Effect& effect = container->getEffect();
    effectPass_ = needsEffectPass(effect);
    if (effectPass_) {
        handler_->beginEffect();
    } else if (effect.blendMode != 0 && blendModesSet == 0) {
        blended_ = true;
        ++blendModesSet;
        handler_->setBlendMode(effect.blendMode);
    }
}

ContainerEffect::~ContainerEffect() {
    // The stored flags decide, not the effect, so begin and end stay paired even if the effect
    // changes meanwhile.
    if (effectPass_) {
        handler_->endEffect(container_->getEffect(), projectedBound(container_));
    } else if (blended_) {
        --blendModesSet;
        handler_->setBlendMode(0);
    }
}

} // namespace plume
