#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class LevelUnlockLists;

// Reads "data.bin", the game database: enciphered as one block with the data.bin key, a 4-byte
// header, then records of a type byte, a 32-bit length and the type's fields.
class DataBinLoader {
public:
    static constexpr uint8_t kPackNameRecord = 18;

    DataBinLoader(std::map<std::string, std::string>& strings, LevelUnlockLists& unlocks)
        : strings_(strings), unlocks_(unlocks) {}

    // False when the file cannot be read; the game then runs without its records.
    bool Load(const std::string& path);
    size_t GetSize() const { return size_; }

    // The deciphered bytes; false when the file is missing or cannot be deciphered.
    static bool ReadFile(const std::string& path, std::vector<uint8_t>& data);
    // The leading run of pack-name records (name, first flag, second flag): a second flag names the
    // language pack, else a first flag makes a startup (first) pack, else a background (second) one.
    // False for a file that cannot be read or whose records are cut; the whole records before the
    // damage are kept.
    static bool ReadPackList(const std::string& path, std::vector<std::string>& secondPackList,
                             std::vector<std::string>& firstPackList, std::string& namedPack);

private:
    std::map<std::string, std::string>& strings_;
    LevelUnlockLists& unlocks_;
    size_t size_ = 0;
};
