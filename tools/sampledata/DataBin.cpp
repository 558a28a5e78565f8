#include "sampledata/DataBin.h"

#include "core/cipher/CipherKeys.h"
#include "sampledata/DataFile.h"

#include <fstream>
#include <sstream>

namespace sampledata {
namespace {

constexpr uint8_t kPackNameRecord = 18;
constexpr char kHeader[4] = {'D', 'B', 'I', 'N'};

void appendU32(std::string& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes += char(value >> (8 * i) & 0xFF);
}

} // namespace

bool ReadPackRecords(const std::string& path, std::vector<PackRecord>& records, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        PackRecord record;
        std::string kind;
        std::getline(fields, record.name, '\t');
        std::getline(fields, kind);
        if (kind == "startup")
            record.firstFlag = 1;
        else if (kind == "language")
            record.secondFlag = 1;
        else if (kind != "background") {
            error = path + ":" + std::to_string(number) + ": kind must be startup, background or language";
            return false;
        }
        records.push_back(record);
    }
    return true;
}

std::string FormatDataBin(const std::vector<PackRecord>& records) {
    std::string bytes(kHeader, sizeof(kHeader));
    for (const PackRecord& record : records) {
        const uint32_t length = uint32_t(1 + 4 + 4 + record.name.size() + 4 + 4);
        bytes += char(kPackNameRecord);
        appendU32(bytes, length);
        appendU32(bytes, uint32_t(record.name.size()));
        bytes += record.name;
        appendU32(bytes, record.firstFlag);
        appendU32(bytes, record.secondFlag);
    }
    return bytes;
}

bool WriteDataBinFile(const std::string& path, const std::vector<PackRecord>& records, std::string& error) {
    return WriteEncipheredFile(path, FormatDataBin(records), DataBinKey(), error);
}

} // namespace sampledata
