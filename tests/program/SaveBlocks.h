#pragma once

// The blocks of the player's save file as the program writes them: a header of the raw, stored and
// padded lengths, then the compressed stream enciphered with the device's key.
#include "twwebtools/Xxtea.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace programtest {

constexpr size_t kBlockHeader = 12;
// The block that holds the goals' and the achievements' records.
constexpr uint32_t kGoalsBlock = 6;

inline uint32_t le32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | uint8_t(bytes[at + size_t(i)]);
    return value;
}

// The plain bytes of one block of a save file: deciphered with the device's key and inflated.
inline std::string block(const std::string& file, uint32_t index, const std::string& ownerKey) {
    size_t at = 0;
    for (uint32_t i = 0; i < index && at + kBlockHeader <= file.size(); ++i)
        at += kBlockHeader + le32(file, at + 8);
    if (at + kBlockHeader > file.size()) return "";
    const uint32_t raw = le32(file, at), stored = le32(file, at + 4), padded = le32(file, at + 8);
    if (at + kBlockHeader + padded > file.size() || stored < 4 || stored > padded) return "";
    std::vector<uint8_t> payload(file.begin() + long(at + kBlockHeader),
                                 file.begin() + long(at + kBlockHeader + padded));
    uint8_t key[16];
    if (ownerKey.size() != sizeof(key)) return "";
    std::memcpy(key, ownerKey.data(), sizeof(key));
    if (!twwt::DecryptXXTEA(payload.data(), padded, payload.data(), padded, key)) return "";
    std::string plain(raw, '\0');
    uLongf length = raw;
    if (uncompress(reinterpret_cast<Bytef*>(&plain[0]), &length, payload.data(), stored - 4) != Z_OK)
        return "";
    return plain;
}

// The records of a new game's stream 1 read from its start: the pack list, the time, the bought tiles,
// the campaign's index, the lottery's block (the time of the last free pick, the free-pick flag), the
// usage timers and the empty mail inbox, which must end the stream. Not laid out so: `read` false.
struct IslandRecords {
    bool read = false;
    uint32_t campaignIndex = 0;
    size_t campaignIndexAt = 0; // where the index lies in the stream
    int32_t lastFreePick = 0;
    bool freePick = false;
};

inline IslandRecords islandRecordsOf(const std::string& stream) {
    constexpr size_t kUsageTimersBytes = 6 * 4;
    IslandRecords records;
    size_t at = 0;
    const auto word = [&](uint32_t& value) {
        if (at + 4 > stream.size()) return false;
        value = le32(stream, at);
        at += 4;
        return true;
    };
    uint32_t count = 0, length = 0, value = 0;
    if (!word(count)) return records;
    for (uint32_t i = 0; i < count; ++i) {
        if (!word(length)) return records;
        at += length;
    }
    if (!word(value) || !word(count)) return records; // the time, the tiles
    at += size_t(count) * 8;
    records.campaignIndexAt = at;
    if (!word(records.campaignIndex) || !word(value) || at >= stream.size()) return records;
    records.lastFreePick = int32_t(value);
    records.freePick = stream[at++] != 0;
    at += kUsageTimersBytes;
    records.read = word(count) && count == 0 && at == stream.size();
    return records;
}

} // namespace programtest
