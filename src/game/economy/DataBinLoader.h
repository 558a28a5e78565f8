#pragma once

#include <cstddef>
#include <map>
#include <string>

class LevelUnlocks;

// Reads "data.bin": the shop, the tutorial, key/value strings and level unlocks.
class DataBinLoader {
public:
    DataBinLoader(std::map<std::string, std::string>& strings, LevelUnlocks& unlocks)
        : strings_(strings), unlocks_(unlocks) {}

    // False when the file cannot be read; the game then runs without its records.
    bool Load(const std::string& path);
    size_t GetSize() const { return size_; }

private:
    std::map<std::string, std::string>& strings_;
    LevelUnlocks& unlocks_;
    size_t size_ = 0;
};
