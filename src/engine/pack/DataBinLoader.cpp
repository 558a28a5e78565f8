/*
 * Deciphers a data file into memory, walks its typed, length-prefixed records and hands the
 * decoded ones to callbacks held by the loader. Load skips the file header and matches each
 * record's type against the kinds that have a callback set; the rest go to the table reader, and a
 * type that nothing takes is stepped over by its length. Callbacks run during the walk, so when
 * Load returns false the records before the damage have already been delivered. The pack list has
 * a walk of its own, which uses no callbacks.
 */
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
using databin::kMinRecordBytes;
using databin::kRecordHeaderSize;

// The order of the reads is the record's layout, so even the discarded second string has to be
// read to reach the set name. Once a field runs past the data, it and the later ones come back as
// 0 or empty, which lets the caller test for damage once, at the end.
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

// A record read whole and inside its length goes to its reader; the next record starts at its end.
template <typename Record, typename Reader>
bool Deliver(const Record& record, FieldReader& reader, size_t end, const Reader& deliver) {
    // The record argument is read before this body runs, so the position already stands behind its
    // fields. With an end of 24, a reader at 22 is moved on over 2 unread bytes, while one at 26
    // has taken bytes of the next record and fails.
    if (reader.Damaged() || reader.Position() > end) return false;
    deliver(record);
    reader.MoveTo(end);
    return !reader.Damaged();
}

} // namespace

// A type without a callback gives NotTable before any field is read, so the caller can still skip
// the record from just behind its header. Data strings need no callback: they go into the loader's
// own map.
DataBinLoader::TableRead DataBinLoader::ReadTableRecord(uint8_t type, databin::FieldReader& reader,
                                                        size_t end) {
    bool read = false;
    if (type == kMonsterValuesRecord && tables_.monsterValues)
        read = Deliver(databin::ReadMonsterValuesRecord(reader), reader, end, tables_.monsterValues);
    else if (type == kPowerupRecord && tables_.powerup)
        read = Deliver(databin::ReadPowerupRecord(reader), reader, end, tables_.powerup);
    else if (type == kElementTableRecord && tables_.elementTable)
        read = Deliver(databin::ReadElementTableRecord(reader), reader, end, tables_.elementTable);
    else if (type == kPlayerLevelsRecord && tables_.playerLevels)
        read = Deliver(databin::ReadPlayerLevelsRecord(reader), reader, end, tables_.playerLevels);
    else if (type == kLevelUnlockRecord && tables_.levelUnlock)
        read = Deliver(databin::ReadLevelUnlockRecord(reader), reader, end, tables_.levelUnlock);
    else if (type == kDataStringRecord) {
        const std::string key = reader.ReadString();
        const std::string value = reader.ReadString();
        // The key is stored only once the whole record has passed the checks; a repeated key takes
        // the later text.
        read = Deliver(value, reader, end, [this, &key](const std::string& text) { strings_[key] = text; });
    } else
        return TableRead::NotTable;
    return read ? TableRead::Read : TableRead::Damaged;
}

bool DataBinLoader::Load(const std::string& path) {
    std::vector<uint8_t> data;
    if (!ReadFile(path, data))
        return twf::logAndReturn(
            false, twf::kStandardOutput, twf::LogSeverity::Error,
            (path + ": missing, empty or not enciphered with the data.bin key\n").c_str());
    if (data.size() < kHeaderSize) return LogNoRecord(path, 0);
    size_ = data.size();
    FieldReader reader(data, kHeaderSize);
    while (reader.Left() >= kMinRecordBytes) {
        // At least 8 bytes are left here, so this tests the length itself: 5 or more and within
        // the file. The end computed below therefore lies inside the data and never before the
        // position behind the header.
        if (!reader.AtRecordOrTail()) return LogNoRecord(path, reader.Position());
        const size_t start = reader.Position();
        const uint8_t type = reader.ReadU8();
        const uint32_t length = reader.ReadU32();
        const size_t end = start + length;
        if (type == kItemTemplateRecord && itemTemplates_) {
            const ItemTemplateRecord record = ReadItemTemplate(reader);
            if (reader.Damaged()) return LogNoRecord(path, start);
            itemTemplates_(record);
        } else if (type == kLandPriceRecord && landPrices_) {
            const uint32_t softPrice = reader.ReadU32();
            const uint32_t friendPrice = reader.ReadU32();
            // The two prices need a length of at least 13, 5 for the header and 8 for the fields;
            // with less, they would reach into the next record.
            if (reader.Damaged() || reader.Position() > start + length) return LogNoRecord(path, start);
            landPrices_(softPrice, friendPrice);
        } else if (type == kGoalRecord && goals_) {
            if (!Deliver(databin::ReadGoalRecord(reader), reader, end, goals_))
                return LogNoRecord(path, start);
        } else if (type == kTutorialStepRecord && tutorialSteps_) {
            if (!Deliver(databin::ReadTutorialStepRecord(reader, end), reader, end, tutorialSteps_))
                return LogNoRecord(path, start);
        } else if (type == kAchievementRecord && achievements_) {
            if (!Deliver(databin::ReadAchievementRecord(reader), reader, end, achievements_))
                return LogNoRecord(path, start);
        } else if (type == kShopItemRecord && shop_.item) {
            if (!Deliver(databin::ReadShopItemRecord(reader), reader, end, shop_.item))
                return LogNoRecord(path, start);
        } else if (type == kShopCategoryRecord && shop_.category) {
            if (!Deliver(databin::ReadShopCategoryRecord(reader), reader, end, shop_.category))
                return LogNoRecord(path, start);
        } else if (type == kShopSubcategoryRecord && shop_.subcategory) {
            if (!Deliver(databin::ReadShopSubcategoryRecord(reader), reader, end, shop_.subcategory))
                return LogNoRecord(path, start);
        } else if (type == kLotteryGiftRecord && shop_.lotteryGift) {
            if (!Deliver(databin::ReadLotteryGiftRecord(reader), reader, end, shop_.lotteryGift))
                return LogNoRecord(path, start);
        } else if (type == kGiftRecord && shop_.gift) {
            if (!Deliver(databin::ReadGiftRecord(reader), reader, end, shop_.gift))
                return LogNoRecord(path, start);
        } else if (const TableRead read = ReadTableRecord(type, reader, end); read == TableRead::Damaged) {
            return LogNoRecord(path, start);
        } else if (read == TableRead::NotTable) {
            // A record of length 20 at byte 4 ends at 24; with the header read the position is 9,
            // so 15 bytes are skipped.
            reader.Skip(end - reader.Position());
        }
    }
    // A tail of 1 to 7 bytes ends the loop without an error.
    return !reader.Damaged();
}

// The output is cleared first and again when deciphering fails, so it is empty after any failure.
// A short read counts as failure.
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

// Names are appended to whatever the lists already hold, and those added before a failure stay.
bool DataBinLoader::ReadPackList(const std::string& path, std::vector<std::string>& secondPackList,
                                 std::vector<std::string>& firstPackList, std::string& namedPack) {
    std::vector<uint8_t> data;
    if (!ReadFile(path, data) || data.size() < kHeaderSize) return false;
    FieldReader reader(data, kHeaderSize);
    while (!reader.AtEnd()) {
        if (!reader.AtRecordOrTail()) return LogNoRecord(path, reader.Position());
        // The first record of another type ends the list without an error, so pack names count
        // only at the front of the file.
        if (reader.ReadU8() != kPackNameRecord) break;
        reader.Skip(kRecordHeaderSize - 1); // the length is not used
        const std::string name = reader.ReadString();
        const uint32_t firstFlag = reader.ReadU32();
        const uint32_t secondFlag = reader.ReadU32();
        if (reader.Damaged()) return false;
        // The second flag wins when both are set. If several packs carry it, the last one's name
        // remains; if none does, the caller's value is untouched.
        if (secondFlag != 0)
            namedPack = name;
        else if (firstFlag != 0)
            firstPackList.push_back(name);
        else
            secondPackList.push_back(name);
    }
    return !reader.Damaged();
}
