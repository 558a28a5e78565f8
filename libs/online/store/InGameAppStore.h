#pragma once

#include <cstdint>

// The game's in-app purchase client: the store's catalogue and transactions. The store and its
// validation server are settings that point nowhere by default, so the client stays without a
// catalogue and starts no transaction.
class InGameAppStore {
public:
    static constexpr int32_t kDebugModes = 10;

    void Init();
    bool IsInitialized() const { return initialized_; }
    void Update(int32_t elapsedMs);
    // The developer switch: a counter 0 to 9 that wraps to 0.
    void NextDebugMode();
    int32_t GetDebugMode() const { return debugMode_; }

private:
    bool initialized_ = false;
    int32_t debugMode_ = 0;
    int64_t sinceInitMs_ = 0;
};
