#pragma once

#include "engine/objects/GameObject3D.h"

#include <memory>
#include <vector>

class GeneratorBehavior;
class ItemTemplate;
class SaveArchive;

// One item placed on an island: its model's picking ids, its looping world sound and, for coin
// makers, the generators it owns; saved as its transform and generator references.
class ItemInstance : public GameObject3D {
public:
    using Generators = std::vector<std::shared_ptr<GeneratorBehavior>>;

    static constexpr int32_t kPickableId = 16;
    static constexpr int32_t kLoopingSoundKey = 8;

    // Habitats, coin makers and decorations register the template's "itemStart" sound as their
    // looping sound; need items do not.
    explicit ItemInstance(const std::shared_ptr<ItemTemplate>& itemTemplate);
    ~ItemInstance() override;

    void Refresh() override;
    // Mesh and skinned mesh nodes of the model get id 16 when pickable, else 0.
    void SetPickable(bool pickable);
    bool IsPickable() const { return pickable_; }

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
    bool HasLoopingSound() const;
    void AddGenerator(std::shared_ptr<GeneratorBehavior> generator);

    std::shared_ptr<ItemTemplate> itemTemplate_;
    bool pickable_ = false;
    Generators generators_;
};
