#pragma once

#include "sampledata/CampaignRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sampledata {

// One pack-name record of data.bin.
struct PackRecord {
    std::string name;
    uint32_t firstFlag = 0;  // not 0: a startup pack
    uint32_t secondFlag = 0; // not 0: the language pack
};

// Reads "name<TAB>startup|background|language" lines ("#" starts a comment). False with a message.
bool ReadPackRecords(const std::string& path, std::vector<PackRecord>& records, std::string& error);
// The plain bytes of a data.bin holding these pack records after its 4-byte header, then the
// campaign's records.
std::string FormatDataBin(const std::vector<PackRecord>& records, const CampaignSource& campaign = {});
// That data.bin enciphered with the game database key, written to the path (folders made).
bool WriteDataBinFile(const std::string& path, const std::vector<PackRecord>& records, std::string& error,
                      const CampaignSource& campaign = {});

} // namespace sampledata
