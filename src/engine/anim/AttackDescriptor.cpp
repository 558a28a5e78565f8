/*
 * Builds the descriptors of animation alternatives, plain or attack, and copies their attack data
 * into a script table. The file, clip and group are not among the exported fields.
 */
#include "engine/anim/AttackDescriptor.h"

AttackDescriptor::AttackDescriptor(const std::string& file, const std::string& clip, float probability,
                                   int32_t group)
    : file(file), clip(clip), probability(probability), group(group) {}

// The group and index keep their member defaults, 0 and -1, so the attack counts as not loaded
// until an index is written.
AttackDescriptor::AttackDescriptor(const std::string& file, const std::string& clip, float probability,
                                   bool hasProjectile, int32_t jumpDistance, const std::string& projectileID,
                                   const std::string& impactID)
    : file(file), clip(clip), probability(probability), jumpDistance(jumpDistance),
      hasProjectile(hasProjectile), projectileID(projectileID), impactID(impactID) {}

AttackDescriptor::List AttackDescriptor::MakeSingleList(const std::string& file, const std::string& clip) {
    return {std::make_shared<AttackDescriptor>(file, clip, kFullProbability, 0)};
}

void AttackDescriptor::ExportToScript(lua_State* state) const {
    const int table = CreateTable(state);
    SetIntField(state, table, "index", index);
    SetFloatField(state, table, "probability", probability);
    SetBoolField(state, table, "hasProjectile", hasProjectile);
    // Scripts get a word instead of the number; a negative distance also gives long.
    SetStringField(state, table, "jumpDistance", jumpDistance != 0 ? "long" : "short");
    SetStringField(state, table, "projectileID", projectileID);
    SetStringField(state, table, "impactID", impactID);
}
