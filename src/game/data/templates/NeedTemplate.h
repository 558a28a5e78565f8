#pragma once

#include "engine/templates/EntityTemplate.h"
#include "game/data/templates/RewardEntries.h"

#include <memory>
#include <string>
#include <vector>

// One care action that satisfies a monster's need: the item it selects, the animation played, how
// long it lasts, its price, the price of finishing it early and its rewards.
class NeedTemplate : public EntityTemplate {
public:
    explicit NeedTemplate(const std::string& type) : EntityTemplate(type) {}

    static std::shared_ptr<NeedTemplate> Create(const std::string& type);
    std::shared_ptr<NeedTemplate> CreateEmpty() const { return Create(GetType()); }

    // The model path from the file's folder and the type, then the file's "need" element. False when
    // that element lacks a required child: the file is damaged and the template is not to be used.
    bool Load(const std::string& infoPath);

    bool GetTranslate() const { return translate_; }
    const std::string& GetItemSelectType() const { return itemSelectType_; }
    const std::string& GetNeedSelectClass() const { return needSelectClass_; }
    const std::string& GetIcon() const { return icon_; }
    const std::string& GetCharacterAnim() const { return characterAnim_; }
    float GetDuration() const { return duration_; }
    const std::vector<RewardEntry>& GetRewards() const { return rewards_; }
    const std::vector<CostEntry>& GetRequirements() const { return requirements_; }
    const std::vector<CostEntry>& GetAccelerate() const { return accelerate_; }

private:
    friend class NeedTemplateReader;

    bool translate_ = false;
    std::string itemSelectType_;
    std::string needSelectClass_;
    std::string icon_;
    std::string characterAnim_;
    float duration_ = 0.0f;
    std::vector<RewardEntry> rewards_;
    std::vector<CostEntry> requirements_;
    std::vector<CostEntry> accelerate_;
};
