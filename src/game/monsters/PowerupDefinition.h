#pragma once

#include "core/scripting/ScriptExportable.h"
#include "lumora/core/IReferenceCounted.h"

#include <cstdint>
#include <string>

// A consumable used on a monster in battle, its effect computed by a script. A definition comes from
// the game database; each use makes an instance: a copy with a fresh id and its own cooldown.
class PowerupDefinition : public ScriptExportable, public lumora::IReferenceCounted {
public:
    explicit PowerupDefinition(std::string id) : id_(std::move(id)) {}

    // An instance of the definition: its values, a new random id, the definition's id as source.
    static boost::intrusive_ptr<PowerupDefinition> CreateCopy(const PowerupDefinition& definition);

    // The table of the ten values the script reads.
    void ExportToScript(lua_State* state) const override;

    const std::string& GetId() const { return id_; }
    const std::string& GetSourceId() const { return sourceId_; }
    // The definition's id, which an instance keeps as its source and the shop item shares.
    const std::string& GetName() const { return sourceId_.empty() ? id_ : sourceId_; }

    int32_t dbValue = 0;
    std::string Stat;
    std::string ReferenceStat;
    float EffectMultiply = 0.0f;
    float EffectAdd = 0.0f;
    int32_t Type = 0;
    int32_t Counter = 0;
    int32_t HardCurrencyCost = 0;
    std::string text;
    std::string SoundEvent;
    float Cooldown = 0.0f;
    float CooldownRemaining = 0.0f;

private:
    std::string id_;
    std::string sourceId_;
};
