#pragma once

#include <string>

// Gives the monster of the instance id a new behaviour by the name scripts and the tutorial use:
// "eat", "clean", "adultFun", "train", "egg" (incubating for the constants' time) or
// "adultAIController". False for an unknown monster or name.
bool AddMonsterBehaviour(const std::string& monsterId, const std::string& name);
