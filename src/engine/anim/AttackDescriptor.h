#pragma once

#include "core/scripting/ScriptExportable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One alternative of an animation identifier: the file and clip to play, its weight in the random
// choice, the group that can switch it off and, for attacks, the projectile, jump and impact.
struct AttackDescriptor : ScriptExportable {
    using List = std::vector<std::shared_ptr<AttackDescriptor>>;
    static constexpr float kFullProbability = 100.0f;
    static constexpr int32_t kNotLoaded = -1;

    // An alternative without attack data.
    AttackDescriptor(const std::string& file, const std::string& clip, float probability, int32_t group);
    // An attack; its group is 0.
    AttackDescriptor(const std::string& file, const std::string& clip, float probability, bool hasProjectile,
                     int32_t jumpDistance, const std::string& projectileID, const std::string& impactID);

    // One descriptor of weight 100 in group 0.
    static List MakeSingleList(const std::string& file, const std::string& clip);

    // A table of the index, probability, projectile flag, jump ("long" or "short") and the two ids.
    void ExportToScript(lua_State* state) const override;

    std::string file;
    std::string clip;
    int32_t index = kNotLoaded; // in the loaded animation library, written when the owner loads them
    float probability = kFullProbability;
    int32_t group = 0;
    int32_t jumpDistance = 0; // non-zero: the long jump
    bool hasProjectile = false;
    std::string projectileID;
    std::string impactID;
};
