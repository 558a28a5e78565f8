#pragma once

#include "engine/objects/GameObject3D.h"
#include "game/data/templates/StaticDecorPlacement.h"

#include <memory>
#include <optional>
#include <vector>

class AnimationPlayer;
class GeneratorBehavior;
class ItemTemplate;
class SaveArchive;

// One item placed on an island: the dressing of its model (animation, effects, decors, picking ids),
// its looping world sound and, for coin makers, the generators it owns; saved as its transform and
// generator references.
class ItemInstance : public GameObject3D {
public:
    using Generators = std::vector<std::shared_ptr<GeneratorBehavior>>;

    static constexpr int32_t kPickableId = 16;
    static constexpr int32_t kLoopingSoundKey = 8;

    // Habitats, coin makers and decorations register the template's "itemStart" sound as their
    // looping sound; need items do not.
    explicit ItemInstance(const std::shared_ptr<ItemTemplate>& itemTemplate);
    ItemInstance(const std::shared_ptr<ItemTemplate>& itemTemplate, const lumora::core::matrix4& transform);
    ~ItemInstance() override;

    // Dresses the model just made the scene node: animation, the template's effects, its static
    // decors, then the picking ids.
    void Refresh() override;
    // A model with animators plays through a new player of the item clips, whose controller becomes
    // the model's only animator; a model without any is left alone.
    void SetupAnimation();
    // The template's decors under their named nodes; a decor whose template, model or node is missing
    // is skipped.
    // The services set, else the running game's.
    DecorServices Services() const;
    // Mesh and skinned mesh nodes of the model get id 16 when pickable, else 0.
    void SetPickable(bool pickable);
    bool IsPickable() const { return pickable_; }
    // Holds (or releases) the skinned pose of the model's static part.
    void SetStaticPose(bool value);
    // The edit controller holds the item while it is selected: the save keeps the transform the edit
    // began with, and leaves out an item new to the island (bought or from the bag) until it is placed.
    void HoldForEdit(const lumora::core::matrix4& start, bool newToIsland);
    void ReleaseFromEdit() { editStart_.reset(); }
    // The transform the edit began with while the item is held, else null.
    const lumora::core::matrix4* GetEditStart() const { return editStart_ ? &*editStart_ : nullptr; }
    bool IsBeingPlaced() const { return editStart_ && newToIsland_; }
    // While the edit controller holds the item, the transform the edit began with; otherwise the
    // model's absolute transformation (the stored one stays without a model).
    void SyncTransform() override;
    // Marks the footprint on the current game mode's grid.
    void OccupyGrid();

    const std::shared_ptr<AnimationPlayer>& GetAnimationPlayer() const { return animationPlayer_; }
    // Where the decors come from; the game's registry and scene loader when none are set.
    void SetDecorServices(DecorServices services) { decorServices_ = std::move(services); }

    // A coin maker whose template has generator parameters of kind 0 gets one generator.
    void CreateGenerator();
    Generators& GetGenerators() { return generators_; }
    void CollectProduction();
    void ClearGenerators() { generators_.clear(); }

    const std::shared_ptr<ItemTemplate>& GetTemplate() const { return itemTemplate_; }

    void Save(SaveArchive& archive);
    // The transform, then the generators: only new "GeneratorBehavior" references are taken.
    void Load(SaveArchive& archive);

private:
    void RegisterLoopingSound();
    bool HasLoopingSound() const;
    void AddGenerator(std::shared_ptr<GeneratorBehavior> generator);

    std::shared_ptr<ItemTemplate> itemTemplate_;
    std::shared_ptr<AnimationPlayer> animationPlayer_;
    bool pickable_ = false;
    Generators generators_;
    DecorServices decorServices_;
    std::optional<lumora::core::matrix4> editStart_;
    bool newToIsland_ = false;
};
