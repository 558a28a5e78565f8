#pragma once

#include "engine/anim/AnimationKeys.h"
#include "engine/templates/EntityTemplate.h"
#include "game/data/templates/Placement.h"
#include "game/data/world/WorldGrid.h"

#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class AnimationPlayer;

namespace lumora {
namespace scene {
class ISceneNode;
}
} // namespace lumora

// What the game database gives a coin maker: kind 0 (soft currency) makes its instances create a
// generator, which hands out the amount each time its production time has passed.
struct GeneratorParams {
    int32_t kind = 0;
    int32_t amount = 0;
    int32_t productionSeconds = 0;
};

struct DecorationBonus {
    std::string name;
    int32_t value = 0;
};

// Item categories.
enum ItemCategory : int32_t {
    IC_NONE = 0,
    IC_HABITAT = 1,
    IC_COIN_MAKER = 2,
    IC_NEED_ITEM = 3,
    IC_DECORATION = 4,
};

// One kind of placeable item: its model and footprint, the effects and decors on its model, its
// sounds, and what the game database adds (category, generator, bonuses).
class ItemTemplate : public EntityTemplate {
public:
    // The keys under which item models play their "idle" and "action" clips.
    static constexpr int32_t kIdleClipKey = ANIM_IDLE;
    static constexpr int32_t kActionClipKey = ANIM_PLAY;

    explicit ItemTemplate(const std::string& type) : EntityTemplate(type) {}
    ~ItemTemplate() override = default;

    static std::shared_ptr<ItemTemplate> Create(const std::string& type);
    std::shared_ptr<ItemTemplate> CreateEmpty() const { return Create(GetType()); }

    // Model and layout paths from the folder of the info.xml (the whole path when it names no
    // "info.xml"), then the file's need, effects, decors and sounds, then the layout when it exists.
    void Load(const std::string& infoPath);

    int32_t GetCategory() const { return category_; }
    void SetCategory(int32_t category) { category_ = category; }
    // The building set the item belongs to, such as "BDG_SET_ASIAN"; empty for none.
    const std::string& GetSetName() const { return setName_; }
    void SetSetName(const std::string& name) { setName_ = name; }
    const std::string& GetClass() const { return itemClass_; }
    void SetClass(const std::string& itemClass) { itemClass_ = itemClass; }
    int32_t GetLevel() const { return level_; }
    void SetLevel(int32_t level) { level_ = level; }
    void SetRecordString(const std::string& text) { recordString_ = text; }
    const std::string& GetRecordString() const { return recordString_; }
    // Takes the record; the one held before is deleted.
    void SetGeneratorParams(std::unique_ptr<GeneratorParams> params) { generatorParams_ = std::move(params); }
    const GeneratorParams* GetGeneratorParams() const { return generatorParams_.get(); }
    void AddDecorationBonus(const std::string& name, int32_t value) {
        decorationBonuses_.push_back({name, value});
    }
    const std::list<DecorationBonus>& GetDecorationBonuses() const { return decorationBonuses_; }
    // The monster elements a habitat houses, as the game database pairs them.
    void AddHabitatElement(uint32_t element) { habitatElements_.insert(element); }
    bool HousesElement(uint32_t element) const { return habitatElements_.count(element) != 0; }
    // The experience a habitat adds to the care of a monster of an element it houses.
    int32_t GetHabitatExperienceBonus() const { return habitatExperienceBonus_; }
    void SetHabitatExperienceBonus(int32_t bonus) { habitatExperienceBonus_ = bonus; }

    std::vector<Placement>& GetEffects() { return effects_; }
    const std::vector<Placement>& GetEffects() const { return effects_; }
    std::vector<Placement>& GetStaticDecors() { return staticDecors_; }
    const std::vector<Placement>& GetStaticDecors() const { return staticDecors_; }
    // A player of the model's own animations (those of its first animator) through the item clips;
    // empty when that animator holds no animation set.
    std::shared_ptr<AnimationPlayer> CreateAnimationPlayer(lumora::scene::ISceneNode& model) const;

    WorldGrid& GetLayout() { return layout_; }
    const WorldGrid& GetLayout() const { return layout_; }

private:
    std::vector<Placement> effects_;
    std::vector<Placement> staticDecors_;
    std::unique_ptr<GeneratorParams> generatorParams_;
    std::list<DecorationBonus> decorationBonuses_;
    std::set<uint32_t> habitatElements_;
    int32_t habitatExperienceBonus_ = 0;
    std::string recordString_;
    std::string setName_;
    int32_t category_ = IC_NONE;
    std::string itemClass_ = "none";
    int32_t level_ = 0;
    WorldGrid layout_;
};

// 1 for "BDGCAT_HABITAT", 4 for "BDGCAT_DECORATION", 2 for "BDGCAT_COINMAKER", else 0.
int32_t ParseBuildingCategory(const std::string& name);
