/*
 * Dresses a battlefield's model with what its template lists. Refresh attaches the effects and
 * then places the decors, both through the services given at construction. Without a model or a
 * template neither step does anything.
 */
#include "game/data/battlefield/BattlefieldInstance.h"

#include "game/data/battlefield/BattlefieldTemplate.h"

#include <utility>

BattlefieldInstance::BattlefieldInstance(const std::shared_ptr<BattlefieldTemplate>& battlefield,
                                         const lumora::core::matrix4& transform, BattlefieldServices services)
    : GameObject3D(transform), template_(battlefield), services_(std::move(services)) {}

BattlefieldInstance::~BattlefieldInstance() = default;

void BattlefieldInstance::Refresh() {
    lumora::scene::ISceneNode* model = GetSceneNodeRef().get();
    if (!model || !template_) return;
    if (services_.attachEffects) services_.attachEffects(*model, template_->GetEffects());
    PlaceStaticDecors();
}

void BattlefieldInstance::PlaceStaticDecors() {
    lumora::scene::ISceneNode* model = GetSceneNodeRef().get();
    // Checked again here because this method is public and can be called without Refresh.
    if (!model || !template_) return;
    ::PlaceStaticDecors(*model, template_->GetStaticDecors(), services_, UnmatchedDecorNode::HangUnderModel,
                        "Battlefield");
}
