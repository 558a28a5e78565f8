#include "sampledata/DataBin.h"

#include "core/cipher/CipherKeys.h"
#include "sampledata/DataFile.h"

#include <sstream>

namespace sampledata {
namespace {

constexpr uint8_t kPackNameRecord = 18;
constexpr char kHeader[4] = {'D', 'B', 'I', 'N'};

} // namespace

bool ReadPackRecords(const std::string& path, std::vector<PackRecord>& records, std::string& error) {
    std::vector<SourceLine> lines;
    if (!ReadSourceLines(path, lines, error)) return false;
    for (const SourceLine& line : lines) {
        std::istringstream fields(line.text);
        PackRecord record;
        std::string kind;
        std::getline(fields, record.name, '\t');
        std::getline(fields, kind);
        if (kind == "startup")
            record.firstFlag = 1;
        else if (kind == "language")
            record.secondFlag = 1;
        else if (kind != "background") {
            error =
                path + ":" + std::to_string(line.number) + ": kind must be startup, background or language";
            return false;
        }
        records.push_back(record);
    }
    return true;
}

std::string FormatDataBin(const std::vector<PackRecord>& records, const CampaignSource& campaign) {
    std::string bytes(kHeader, sizeof(kHeader));
    for (const PackRecord& record : records) {
        const uint32_t length = uint32_t(1 + 4 + 4 + record.name.size() + 4 + 4);
        bytes += char(kPackNameRecord);
        PutU32(bytes, length);
        PutU32(bytes, uint32_t(record.name.size()));
        bytes += record.name;
        PutU32(bytes, record.firstFlag);
        PutU32(bytes, record.secondFlag);
    }
    AppendCampaignRecords(campaign, bytes);
    return bytes;
}

bool WriteDataBinFile(const std::string& path, const std::vector<PackRecord>& records, std::string& error,
                      const CampaignSource& campaign) {
    return WriteEncipheredFile(path, FormatDataBin(records, campaign), DataBinKey(), error);
}

} // namespace sampledata
