/*
 * Swaps a component's owner between its two hooks; null just detaches.
 */
#include "game/behaviors/CharacterComponent.h"

void CharacterComponent::SetOwner(CharacterInstance* owner) {
    if (owner == owner_) return;
    if (owner_) OnDetach();
    owner_ = owner;
    if (owner_) OnAttach();
}
