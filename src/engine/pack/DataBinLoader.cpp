#include "engine/pack/DataBinLoader.h"

#include "core/cipher/CipherKeys.h"
#include "twf/fs/FileStream.h"
#include "twf/fs/Fs.h"
#include "twf/log/Log.h"
#include "twwebtools/Xxtea.h"

#include <cstring>

namespace {

constexpr size_t kHeaderSize = 4;
constexpr size_t kRecordHeaderSize = 5; // type and length
constexpr uint32_t kMaxStringLength = 255;
// A record needs its type, its length and a field; fewer bytes at the end are ignored.
constexpr size_t kMinRecordBytes = 8;

// Reads fields in order; any field that would run past the end marks the data as damaged.
class FieldReader {
public:
    FieldReader(const std::vector<uint8_t>& data, size_t position) : data_(data), position_(position) {}

    bool AtEnd() const { return position_ >= data_.size(); }
    size_t Left() const { return position_ < data_.size() ? data_.size() - position_ : 0; }
    // Whether the bytes at the position can start a record: a tail too short for one is no record
    // and ends the file; otherwise the record's length must cover its own header and stay in the file.
    bool AtRecordOrTail() const {
        if (Left() < kMinRecordBytes) return true;
        const uint32_t length = U32At(position_ + 1); // behind the type byte
        return length >= kRecordHeaderSize && length <= Left();
    }
    bool Damaged() const { return damaged_; }
    size_t Position() const { return position_; }

    uint8_t ReadU8() {
        if (!Has(1)) return 0;
        return data_[position_++];
    }
    uint32_t ReadU32() {
        if (!Has(4)) return 0;
        const uint32_t value = U32At(position_);
        position_ += 4;
        return value;
    }
    void Skip(size_t count) {
        if (Has(count)) position_ += count;
    }
    // The text ends at its first zero byte; the position moves past all its stored bytes.
    std::string ReadString() {
        const uint32_t length = ReadU32();
        if (damaged_ || length > kMaxStringLength || !Has(length)) {
            damaged_ = true;
            return std::string();
        }
        const char* text = reinterpret_cast<const char*>(&data_[position_]);
        position_ += length;
        return std::string(text, strnlen(text, length));
    }

private:
    // The little-endian 32-bit value at the offset, which the caller has checked lies in the data.
    uint32_t U32At(size_t offset) const {
        uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = value << 8 | data_[offset + size_t(i)];
        return value;
    }
    bool Has(size_t count) {
        if (!damaged_ && position_ <= data_.size() && data_.size() - position_ >= count) return true;
        damaged_ = true;
        return false;
    }

    const std::vector<uint8_t>& data_;
    size_t position_;
    bool damaged_ = false;
};

ItemTemplateRecord ReadItemTemplate(FieldReader& reader) {
    ItemTemplateRecord record;
    record.id = reader.ReadString();
    reader.ReadString(); // not used
    record.setName = reader.ReadString();
    record.trackingId = reader.ReadU32();
    record.category = reader.ReadU32();
    record.habitatElement = reader.ReadU32();
    record.productionAmount = reader.ReadU32();
    record.bonus = reader.ReadU32();
    record.productionSeconds = reader.ReadU32();
    record.bonusNeed = reader.ReadString();
    return record;
}

bool LogNoRecord(const std::string& path, size_t at) {
    return twf::logAndReturn(false, twf::kStandardOutput, twf::LogSeverity::Error,
                             (path + ": no record at byte " + std::to_string(at) +
                              ": the file is damaged or enciphered with another key\n")
                                 .c_str());
}

} // namespace

bool DataBinLoader::Load(const std::string& path) {
    std::vector<uint8_t> data;
    if (!ReadFile(path, data) || data.size() < kHeaderSize) return false;
    size_ = data.size();
    FieldReader reader(data, kHeaderSize);
    while (reader.Left() >= kMinRecordBytes) {
        if (!reader.AtRecordOrTail()) return LogNoRecord(path, reader.Position());
        const size_t start = reader.Position();
        const uint8_t type = reader.ReadU8();
        const uint32_t length = reader.ReadU32();
        if (type == kItemTemplateRecord && itemTemplates_) {
            const ItemTemplateRecord record = ReadItemTemplate(reader);
            if (reader.Damaged()) return LogNoRecord(path, start);
            itemTemplates_(record);
        } else {
            reader.Skip(start + length - reader.Position());
        }
    }
    return !reader.Damaged();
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
        if (!reader.AtRecordOrTail()) return LogNoRecord(path, reader.Position());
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
