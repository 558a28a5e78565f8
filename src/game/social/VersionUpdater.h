#pragma once

#include <cstdint>

class GameProcess;

// Asks the online platform whether this version must be updated: level 2 and 3 ask for an update.
// With the platform unreachable the level stays 0.
class VersionUpdater {
public:
    static constexpr int32_t kFirstUpdateLevel = 2, kLastUpdateLevel = 3;

    void Start() { started_ = true; }
    bool IsStarted() const { return started_; }
    int32_t GetUpdateLevel() const { return level_; }
    // The online platform's answer.
    void SetUpdateLevel(int32_t level) { level_ = level; }
    bool AsksForUpdate() const { return level_ >= kFirstUpdateLevel && level_ <= kLastUpdateLevel; }
    bool IsDisabled() const { return disabled_; }
    // The blocking process that tells the player to update.
    GameProcess* CreateUpdateProcess() const;

private:
    bool started_ = false;
    bool disabled_ = false;
    int32_t level_ = 0;
};
