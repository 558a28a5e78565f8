/*
 * Ties a placed item to its model, its looping sound and its generators. Construction registers
 * the sound and destruction removes it, while Refresh dresses the model once there is one. An edit
 * in progress pins the transform that SyncTransform stores. Save and Load handle the base object
 * first and the generators after it, and must keep the same order.
 */
#include "game/data/items/ItemInstance.h"

#include "core/audio/GameAudio.h"
#include "core/memory/GameNew.h"
#include "core/services/GameServices.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/save/SaveArchive.h"
#include "engine/scene/GameRootSceneNode.h"
#include "game/behaviors/GeneratorBehavior.h"
#include "game/data/GameplayState.h"
#include "game/data/items/ItemTemplate.h"
#include "lumora/scene/SceneNodeTypes.h"

namespace {

GameAudio* gameAudio() {
    GameServices* game = GameServices::Get();
    return game ? game->GetGameAudio() : nullptr;
}

} // namespace

ItemInstance::ItemInstance(const std::shared_ptr<ItemTemplate>& itemTemplate) : itemTemplate_(itemTemplate) {
    RegisterLoopingSound();
}

ItemInstance::ItemInstance(const std::shared_ptr<ItemTemplate>& itemTemplate,
                           const lumora::core::matrix4& transform)
    : GameObject3D(transform), itemTemplate_(itemTemplate) {
    RegisterLoopingSound();
}

void ItemInstance::RegisterLoopingSound() {
    if (!itemTemplate_) return;
    SetSoundEvents(*itemTemplate_);
    GameAudio* audio = gameAudio();
    if (!HasLoopingSound() || !audio) return;
    const std::string name = itemTemplate_->GetSoundName(kLoopingSoundKey);
    // The audio side is given this raw pointer, which is why the destructor has to unregister it.
    if (!name.empty()) audio->RegisterObjectSound(name, this);
}

ItemInstance::~ItemInstance() {
    // Decided by category, as at registration. The template's category must therefore not change
    // to an unlisted one during the item's life, or the audio would not be told that the item is
    // gone.
    if (HasLoopingSound())
        if (GameAudio* audio = gameAudio()) audio->UnregisterObjectSound(this);
}

bool ItemInstance::HasLoopingSound() const {
    const int32_t category = itemTemplate_ ? itemTemplate_->GetCategory() : IC_NONE;
    return category == IC_HABITAT || category == IC_COIN_MAKER || category == IC_DECORATION;
}

void ItemInstance::Refresh() {
    SetupAnimation();
    lumora::scene::ISceneNode* model = GetSceneNodeRef().get();
    // Services are looked up only when the template has something to hang on the model.
    if (model && itemTemplate_ &&
        (!itemTemplate_->GetEffects().empty() || !itemTemplate_->GetStaticDecors().empty())) {
        const DecorServices services = Services();
        if (services.attachEffects) services.attachEffects(*model, itemTemplate_->GetEffects());
        if (!itemTemplate_->GetStaticDecors().empty())
            PlaceStaticDecors(*model, itemTemplate_->GetStaticDecors(), services, UnmatchedDecorNode::Skip,
                              "Item");
    }
    // Comes last so that mesh nodes hung under the model by the decors get the id too. It also
    // makes the item pickable again after an earlier SetPickable(false).
    SetPickable(true);
}

void ItemInstance::SetupAnimation() {
    lumora::scene::ISceneNode* model = GetSceneNodeRef().get();
    if (!model || model->getAnimators().empty() || !itemTemplate_) return;
    std::shared_ptr<AnimationPlayer> player = itemTemplate_->CreateAnimationPlayer(*model);
    // The old animators are removed only once a player exists, so a model for which none could be
    // made keeps them.
    if (!player) return;
    animationPlayer_ = std::move(player);
    model->removeAnimators();
    model->addAnimator(animationPlayer_->GetController());
}

DecorServices ItemInstance::Services() const {
    // findDecor alone decides whether services were set; a set with only attachEffects filled in
    // is passed over for the game's.
    if (decorServices_.findDecor) return decorServices_;
    GameServices* game = GameServices::Get();
    return game ? DecorServices::FromRegistry(game->GetManagers(), game->GetSceneLoader(), game->GetEffects())
                : DecorServices();
}

void ItemInstance::SetPickable(bool pickable) {
    pickable_ = pickable;
    lumora::scene::ISceneNode* model = GetSceneNodeRef().get();
    // Without a model only the flag is stored, and no node gets an id.
    if (!model) return;
    lumora::scene::ISceneNode::NodeList nodes;
    model->getSceneNodesFromType(lumora::scene::ESNT_DATABASE_MESH, nodes);
    model->getSceneNodesFromType(lumora::scene::ESNT_DATABASE_SKINNED_MESH, nodes);
    for (const auto& node : nodes)
        node->setID(pickable ? kPickableId : 0);
}

void ItemInstance::SetStaticPose(bool value) {
    // The cast gives null for a missing model or another kind of root node, and the call then does
    // nothing.
    if (auto* root = dynamic_cast<GameRootSceneNode*>(GetSceneNodeRef().get()))
        root->SetStaticSkinning(value);
}

void ItemInstance::HoldForEdit(const lumora::core::matrix4& start, bool newToIsland) {
    editStart_ = start;
    newToIsland_ = newToIsland;
}

void ItemInstance::SyncTransform() {
    // The held transform wins over the model's, so moving the model during an edit does not reach
    // the stored transform until ReleaseFromEdit.
    if (editStart_) {
        GetTransform() = *editStart_;
    } else if (GetSceneNodeRef()) {
        GameObject3D::SyncTransform();
    }
}

void ItemInstance::OccupyGrid() {
    GameServices* game = GameServices::Get();
    if (GameplayState* mode = game ? game->GetGameplayState() : nullptr) mode->PlaceItemOnGrid(this);
}

void ItemInstance::AddGenerator(std::shared_ptr<GeneratorBehavior> generator) {
    // Created and loaded generators both pass through here, so each has its owner before it joins
    // the list.
    generator->SetOwner(this);
    generators_.push_back(std::move(generator));
}

void ItemInstance::CreateGenerator() {
    const GeneratorParams* params = itemTemplate_ ? itemTemplate_->GetGeneratorParams() : nullptr;
    // Only the parameters are checked, not the category or the generators already owned, so a
    // second call adds a second generator.
    if (params && params->kind == 0)
        AddGenerator(std::shared_ptr<GeneratorBehavior>(GAME_NEW GeneratorBehavior));
}

void ItemInstance::CollectProduction() {
    for (const auto& generator : generators_)
        generator->Collect();
}

void ItemInstance::Save(SaveArchive& archive) {
    GameObject3D::Save(archive);
    archive.WriteSize(uint32_t(generators_.size()));
    for (const auto& generator : generators_)
        archive.WriteGenerator(*generator);
}

void ItemInstance::Load(SaveArchive& archive) {
    GameObject3D::Load(archive);
    uint32_t count = 0;
    archive.ReadUInt(count);
    // A read error ends the loop, so a damaged count cannot keep it running. An empty reference
    // uses up its turn without adding anything: a count of 3 with one empty gives two generators.
    // They are added to those already owned.
    for (uint32_t i = 0; i < count && !archive.HasReadError(); ++i)
        if (std::shared_ptr<GeneratorBehavior> generator = archive.ReadGenerator())
            AddGenerator(std::move(generator));
}
