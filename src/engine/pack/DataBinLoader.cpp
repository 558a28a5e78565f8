#include "engine/pack/DataBinLoader.h"

#include "core/cipher/CipherKeys.h"
#include "engine/pack/DataBinFields.h"
#include "twf/fs/FileStream.h"
#include "twf/fs/Fs.h"
#include "twf/log/Log.h"
#include "twwebtools/Xxtea.h"

#include <cstring>

namespace {

constexpr size_t kHeaderSize = 4;
using databin::FieldReader;
using databin::kRecordHeaderSize;

} // namespace

bool DataBinLoader::Load(const std::string& path) {
    twf::FileStream file;
    if (!file.open(path.c_str(), twf::FILE_MODE_READ | twf::FS_LOCATION_BUNDLE)) return false;
    size_ = static_cast<size_t>(file.getSize());
    return true;
}

bool DataBinLoader::ReadFile(const std::string& path, std::vector<uint8_t>& data) {
    data.clear();
    twf::FileStream file;
    if (!file.open(path.c_str(), twf::FILE_MODE_READ | twf::FS_LOCATION_BUNDLE)) return false;
    const int32_t size = file.getSize();
    if (size <= 0) return false;
    std::vector<uint8_t> enciphered(static_cast<size_t>(size));
    if (file.read(enciphered.data(), size) != size) return false;
    data.resize(enciphered.size());
    if (!twwt::DecryptXXTEA(enciphered.data(), enciphered.size(), data.data(), data.size(),
                            DataBinKey().bytes)) {
        data.clear();
        return false;
    }
    return true;
}

bool DataBinLoader::ReadPackList(const std::string& path, std::vector<std::string>& secondPackList,
                                 std::vector<std::string>& firstPackList, std::string& namedPack) {
    std::vector<uint8_t> data;
    if (!ReadFile(path, data) || data.size() < kHeaderSize) return false;
    FieldReader reader(data, kHeaderSize);
    while (!reader.AtEnd()) {
        if (!reader.AtRecordOrTail()) {
            twf::logf(twf::kStandardOutput, twf::LogSeverity::Error,
                      "%s: no record at byte %u: the file is damaged or enciphered with another key\n",
                      path.c_str(), unsigned(data.size() - reader.Left()));
            return false;
        }
        if (reader.ReadU8() != kPackNameRecord) break;
        reader.Skip(kRecordHeaderSize - 1); // the length is not used
        const std::string name = reader.ReadString();
        const uint32_t firstFlag = reader.ReadU32();
        const uint32_t secondFlag = reader.ReadU32();
        if (reader.Damaged()) return false;
        if (secondFlag != 0)
            namedPack = name;
        else if (firstFlag != 0)
            firstPackList.push_back(name);
        else
            secondPackList.push_back(name);
    }
    return !reader.Damaged();
}
