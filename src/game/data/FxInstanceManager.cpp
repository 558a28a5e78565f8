/*
 * Starts, advances and retires the effects playing in the world. A spawn call notes the request in
 * spawned_, then CreateInstance loads the template's model, wraps it in an instance and shares
 * that between the FxManager's table by name and instances_, the list the per-frame calls walk.
 * Update takes finished effects out of both. Init has to come first: without a manager and a
 * loader LoadModel gives nothing, so a spawn returns null although its request is still noted.
 */
#include "game/data/FxInstanceManager.h"

#include "core/services/GameServices.h"

#include "core/memory/GameNew.h"
#include "engine/scene/ColladaSceneLoader.h"
#include "engine/scene/GameSceneManager.h"
#include "game/data/FxInstance.h"
#include "game/data/FxManager.h"
#include "game/data/ParticleFxInstance.h"
#include "game/data/templates/FxTemplate.h"
#include "lumora/collada/ParticleSystemSceneNode.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/scene/EmptySceneNode.h"

#include <algorithm>

namespace {

constexpr int32_t kAnchorId = -1;

void postEndSoundAt(core::audio::AudioEvent& event, const lumora::core::vector3df& position) {
    event.PostAt(position.X, position.Y, position.Z);
}

} // namespace

// Null while GameServices::Get has no game to give, so callers have to check.
WorldEffects* RunningGameEffects() {
    GameServices* game = GameServices::Get();
    return game ? &game->GetEffects() : nullptr;
}

void FxInstanceManager::Init(std::shared_ptr<FxManager> fxManager, const ColladaSceneLoader* sceneLoader,
                             boost::intrusive_ptr<lumora::scene::CSceneManager> sceneManager) {
    fxManager_ = std::move(fxManager);
    sceneLoader_ = sceneLoader;
    sceneManager_ = std::move(sceneManager);
}

FxInstanceManager::NodePtr FxInstanceManager::LoadModel(const std::string& templateName) {
    const std::shared_ptr<FxTemplate> fxTemplate =
        fxManager_ ? fxManager_->FindTemplate(templateName) : nullptr;
    if (!fxTemplate || !sceneLoader_) return nullptr;
    const char* path = fxTemplate->GetModelPath().c_str();
    // The render pass picks the loading call: a plain effect gets no layer, and a pass not named
    // here lands in the shadow layer.
    switch (fxTemplate->GetRenderPass()) {
    case FRP_PLAIN:
        return LoadColladaScene(*sceneLoader_, path);
    case FRP_OVER_POST_EFFECTS:
        return LoadColladaSceneWithLayers(*sceneLoader_, path, GRP_OVER_POST_EFFECTS);
    default:
        return LoadColladaSceneWithLayers(*sceneLoader_, path, GRP_SHADOW);
    }
}

FxInstanceManager::InstancePtr FxInstanceManager::CreateInstance(const std::string& templateName,
                                                                 const NodePtr& attachTarget,
                                                                 const lumora::core::vector3df& position) {
    const NodePtr model = LoadModel(templateName);
    if (!model) return nullptr;
    // A loaded model proves that fxManager_ is set and that the template exists, so neither is
    // checked again.
    const std::shared_ptr<FxTemplate> fxTemplate = fxManager_->FindTemplate(templateName);
    InstancePtr created;
    // One particle system node in the model is enough to make it a particle effect; a model
    // without one gets a timed instance.
    if (model->getSceneNodeFromType(lumora::collada::ESNT_DATABASE_PARTICLE_SYSTEM))
        created = GAME_NEW ParticleFxInstance(fxTemplate);
    else
        created = GAME_NEW TimedFxInstance(fxTemplate);
    fxManager_->AddLiveInstance(created);
    model->setPosition(position);
    created->Start(model, attachTarget, fxTemplate->GetDuration(), fxTemplate->UsesParentTransforms(),
                   fxTemplate->CompleteAnimationBeforeRemoval());
    instances_.push_back(created);
    return created;
}

FxInstanceManager::InstancePtr FxInstanceManager::SpawnAt(const std::string& templateName,
                                                          const lumora::core::vector3df& position) {
    // Noted before the attempt, so an unknown template or a failed load leaves an entry too.
    spawned_.push_back({templateName, position});
    InstancePtr created = CreateInstance(templateName, nullptr, position);
    if (created) {
        created->GetSceneNodeRef()->setPosition(position);
        created->GetSceneNodeRef()->refreshAbsolutePosition(true);
    }
    return created;
}

FxInstanceManager::InstancePtr FxInstanceManager::SpawnAtNode(const std::string& templateName,
                                                              const NodePtr& node) {
    // The effect starts at the node's absolute position as last computed. The caller must
    // therefore pass a node, and refresh it first if it has just been moved, as
    // AttachPlacementEffects does.
    const lumora::core::vector3df position = node->getAbsolutePosition();
    spawned_.push_back({templateName, position});
    InstancePtr created = CreateInstance(templateName, node, position);
    if (created) {
        created->GetSceneNodeRef()->setPosition(position);
        created->GetSceneNodeRef()->refreshAbsolutePosition(true);
    }
    return created;
}

void FxInstanceManager::Update(float dt) {
    for (const InstancePtr& each : instances_)
        each->Update(dt);
    // Moves the finished effects to the back in one pass: with A and C finished, A B C becomes B
    // followed by the other two. The order within either part is not kept, so nothing may rely on
    // the order of instances_.
    const auto finished = std::partition(instances_.begin(), instances_.end(),
                                         [](const InstancePtr& each) { return !each->IsFinished(); });
    for (auto it = finished; it != instances_.end(); ++it) {
        FxInstance& ended = **it;
        // The end sound needs the effect's node for its place, so it is posted while instances_
        // still holds the effect; the erase comes last.
        postEndSoundAt(ended.GetSoundEvent(FxInstance::kEndSoundKey),
                       ended.GetSceneNodeRef()->getAbsolutePosition());
        if (fxManager_) fxManager_->RemoveLiveInstance(ended.GetName());
    }
    instances_.erase(finished, instances_.end());
}

void FxInstanceManager::UpdateVisibility(float zoom) {
    if (zoom == lastZoom_) return;
    for (const InstancePtr& each : instances_) {
        const std::shared_ptr<FxTemplate> fxTemplate = each->GetTemplate();
        const float level = fxTemplate ? fxTemplate->GetVisibilityLevel() : 0.0f;
        // A level of 0 or less, or no template, means that zoom does not limit the effect, and its
        // state is left alone.
        if (level <= 0.0f) continue;
        // With a level of 0.5, zoom 0.4 pauses and hides the effect, while 0.5 itself already runs
        // and shows it.
        each->SetPaused(zoom < level);
        each->SetVisible(zoom >= level);
    }
    lastZoom_ = zoom;
}

// Drops the effects without end sounds. The FxManager's live entries stay;
// ManagerRegistry::ClearInstances empties those.
void FxInstanceManager::Clear() {
    instances_.clear();
    spawned_.clear();
}

void AttachPlacementEffects(const WorldEffects::NodePtr& modelRoot, const std::vector<Placement>& placements,
                            WorldEffects& effects) {
    if (!modelRoot) return;
    for (const Placement& placement : placements) {
        const FxInstanceManager::NodePtr anchor(GAME_NEW lumora::scene::CEmptySceneNode(kAnchorId));
        FxInstanceManager::NodePtr parent;
        if (!placement.nodeName.empty()) parent = modelRoot->getSceneNodeFromName(placement.nodeName.c_str());
        (parent ? parent : modelRoot)->addChild(anchor);
        anchor->setPosition(placement.position);
        // After the anchor is placed, so that the effect starts where the anchor is.
        modelRoot->refreshAbsolutePosition(true);
        effects.SpawnAtNode(placement.templateName, anchor);
    }
}
