#pragma once

#include "engine/templates/EntityTemplate.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class AdultAnimationSet;
class AnimationPlayer;
class BabyAnimationSet;
class EggAnimationSet;
class MonsterInstance;

namespace lumora {
namespace scene {
class ISceneNode;
struct SAnimationEvent;
} // namespace scene
} // namespace lumora

// Where the egg's and the babies' animations are, for every monster alike.
inline constexpr char kEggAnimationFolder[] = "./3D/misc/egg/anims/";
inline constexpr char kEggIdleAnimationPath[] = "./3D/charactersBabyAnims/idle_egg.bdae";
inline constexpr char kBabyAnimationFolder[] = "./3D/charactersBabyAnims/";

// The combat stats of one adult form.
struct MonsterStats {
    float hp = 0.0f;
    float damageMin = 0.0f;
    float damageMax = 0.0f;
    int32_t attackRate = 0;
    float resistance = 1.0f; // set by the game database only
    bool hasProjectile = false;
    std::string projectileId;

    // 0 for rate 0, else the highest rate + 1 - the rate.
    int32_t GetAttackSpeed() const;
    // 0 for rate 0, else the speed as a share of the range of rates, in percent.
    float GetAttackSpeedPercent() const;
};

// One kind of monster: its models, the share flags of its skin modules, the stats of its three
// adult forms, its icons and screen offsets, and the values per life stage the game database sets.
class MonsterTemplate : public EntityTemplate {
public:
    // Life stages, the monster's evolution level.
    enum Stage : int32_t { EGG = 0, BABY = 1, ADULT_1 = 2, ADULT_2 = 3, ADULT_3 = 4 };

    explicit MonsterTemplate(const std::string& type) : EntityTemplate(type) {}

    static std::shared_ptr<MonsterTemplate> Create(const std::string& type);
    // A new, unloaded template of the same type.
    std::shared_ptr<MonsterTemplate> CreateCopy() const { return Create(GetType()); }

    // The model paths from the file's folder and the type, the three stage animation sets (the adult
    // one reading the file's "animations"), then the file's elements; an absent element leaves its
    // fields as constructed.
    void Load(const std::string& infoPath);

    // Gives the monster its node and animation player for the stage, idling, with its animation events
    // coming to OnAnimationEvent; a baby is queued for its carrier prop, a first adult loses it. A
    // stage without a model, or a model that does not load, leaves the monster the node it had.
    void BuildModel(MonsterInstance& monster, int32_t stage);
    // A player on the stage's set, its files loaded from the stage's folder; none before Load.
    std::shared_ptr<AnimationPlayer> CreateAnimationController(int32_t stage) const;
    // The adult form's unique module and the three share modules, full or empty by the flags, on the
    // model's first modular mesh; a model without one is left alone.
    static void ApplyEvolutionSkins(lumora::scene::ISceneNode* model, int32_t stage, bool share12,
                                    bool share13, bool share23);
    static int32_t GetModelRenderLayer(const MonsterInstance& monster);
    // Every monster model's animation events: "Sound:" events play, "Fx:" ones spawn an effect at the
    // monster's node (or at the named node below it), any other reaches a MonsterAnimationEvent.
    static void OnAnimationEvent(const lumora::scene::SAnimationEvent& event, void* monster);

    MonsterStats GetStats(int32_t stage) const;
    const std::string& GetIcon(int32_t stage) const;
    float GetCareModeHorizontalOffset() const { return careModeHorizontalOffset_; }
    float GetZoomModeHorizontalOffset() const { return zoomModeHorizontalOffset_; }
    // The getters insert a stage they do not know with 0.
    float GetNeedInterval(int32_t stage) { return needIntervals_[stage]; }
    void SetNeedInterval(int32_t stage, float seconds) { needIntervals_[stage] = seconds; }
    int32_t GetStageExperience(int32_t stage) { return stageExperience_[stage]; }
    void SetStageExperience(int32_t stage, int32_t experience) { stageExperience_[stage] = experience; }
    // The last stage's experience over the store's price divisor.
    float GetPriceFactor();

    bool GetEvolution12Share() const { return evolution12share_; }
    bool GetEvolution13Share() const { return evolution13share_; }
    bool GetEvolution23Share() const { return evolution23share_; }
    const std::string& GetAdultModelPath() const { return adultModelPath_; }
    const std::string& GetBabyModelPath() const { return babyModelPath_; }
    const std::string& GetEggModelPath() const { return eggModelPath_; }
    const std::string& GetAdultAnimationFolder() const { return adultAnimationFolder_; }
    // None before Load.
    const std::shared_ptr<AdultAnimationSet>& GetAdultAnimations() const { return adultAnimations_; }
    const std::shared_ptr<BabyAnimationSet>& GetBabyAnimations() const { return babyAnimations_; }
    const std::shared_ptr<EggAnimationSet>& GetEggAnimations() const { return eggAnimations_; }
    const char* GetEggAnimationFolder() const { return kEggAnimationFolder; }
    const char* GetEggIdleAnimationPath() const { return kEggIdleAnimationPath; }
    const char* GetBabyAnimationFolder() const { return kBabyAnimationFolder; }
    uint32_t GetTrackingId() const { return trackingId_; }
    void SetTrackingId(uint32_t id) { trackingId_ = id; }
    uint32_t GetElementType() const { return elementType_; }
    void SetElementType(uint32_t element) { elementType_ = element; }
    // The game database overwrites the stats of the adult forms (1 to 3).
    MonsterStats& GetMutableStats(int32_t form);

private:
    friend class MonsterTemplateReader;

    bool evolution12share_ = false;
    bool evolution13share_ = false;
    bool evolution23share_ = false;
    MonsterStats evo1_;
    MonsterStats evo2_;
    MonsterStats evo3_;
    std::string adultModelPath_;
    std::string babyModelPath_;
    std::string eggModelPath_;
    std::string eggIcon_;
    std::string adultIcon_;
    std::string babyIcon_;
    std::string adultAnimationFolder_;
    std::shared_ptr<AdultAnimationSet> adultAnimations_;
    std::shared_ptr<BabyAnimationSet> babyAnimations_;
    std::shared_ptr<EggAnimationSet> eggAnimations_;
    float careModeHorizontalOffset_ = 0.0f;
    float zoomModeHorizontalOffset_ = 0.0f;
    uint32_t elementType_ = 0;
    uint32_t trackingId_ = 0;
    std::map<int32_t, float> needIntervals_;
    std::map<int32_t, int32_t> stageExperience_;
};
