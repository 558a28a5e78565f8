#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One story mission or encounter as the game database describes it; never changed once made.
struct MissionRecord {
    static constexpr int kEnemySlots = 3;

    std::string name;
    std::string id;
    std::string battlefieldId;
    std::string nodeId;
    std::string encounterId;
    std::string icon;
    int32_t extraValue = 0;
    std::string cutsceneName;
    // An empty id ends the list of enemies.
    std::array<std::string, kEnemySlots> enemyTemplateIds;
    // The database's levels minus one.
    std::array<int32_t, kEnemySlots> enemyLevels{};
    int32_t softCurrencyReward = 0;
    int32_t xpReward = 0;
    std::string extraText;
    int32_t recoveryValue = 0;
    int32_t numericId = 0;
    bool isEncounter = false;
};

struct CutscenePage {
    std::string textKey; // of the text table "Cutscene"
    std::string picture;
};

struct Cutscene {
    std::string name;
    std::vector<CutscenePage> pages;
};
