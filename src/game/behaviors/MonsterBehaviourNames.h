#pragma once

#include <string>

// Gives the monster of the instance id a new behaviour by the name scripts and the tutorial use:
// "eat", "clean", "adultFun", "train", "egg" (incubating for the constants' time) or
// "adultAIController". False for an unknown monster or name.
bool AddMonsterBehaviour(const std::string& monsterId, const std::string& name);
// The need's behaviour as above, then, but for the AI controller, the monster's event of kind 5, also
// for a name no behaviour has; an egg also gets its stand. Nothing for an unknown monster.
void AddMonsterNeed(const std::string& monsterId, const std::string& need);
