#pragma once

#include "engine/pack/GoalRecords.h"
#include "engine/pack/ShopRecords.h"
#include "engine/pack/TableRecords.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace databin {
class FieldReader;
}

// The values of an item template that a record of type 7 carries, in file order.
struct ItemTemplateRecord {
    std::string id;
    std::string setName;
    uint32_t trackingId = 0;
    uint32_t category = 0;
    uint32_t habitatElement = 0;
    uint32_t productionAmount = 0;
    uint32_t bonus = 0;
    uint32_t productionSeconds = 0;
    std::string bonusNeed;
};

// Reads "data.bin", the game database: enciphered as one block with the data.bin key, a 4-byte
// header, then records of a type byte, a 32-bit length and the type's fields.
class DataBinLoader {
public:
    static constexpr uint8_t kMonsterValuesRecord = 1;
    static constexpr uint8_t kShopItemRecord = 2;
    static constexpr uint8_t kShopCategoryRecord = 3;
    static constexpr uint8_t kShopSubcategoryRecord = 4;
    static constexpr uint8_t kGoalRecord = 5;
    static constexpr uint8_t kPowerupRecord = 6;
    static constexpr uint8_t kItemTemplateRecord = 7;
    static constexpr uint8_t kElementTableRecord = 10;
    static constexpr uint8_t kPlayerLevelsRecord = 11;
    static constexpr uint8_t kLotteryGiftRecord = 13;
    static constexpr uint8_t kLandPriceRecord = 15;
    static constexpr uint8_t kGiftRecord = 16;
    static constexpr uint8_t kTutorialStepRecord = 9;
    static constexpr uint8_t kPackNameRecord = 18;
    static constexpr uint8_t kAchievementRecord = 19;
    static constexpr uint8_t kLevelUnlockRecord = 20;
    static constexpr uint8_t kDataStringRecord = 22;
    using ItemTemplateReader = std::function<void(const ItemTemplateRecord&)>;
    // The soft-currency and the friend-point price of the next land expansion step.
    using LandPriceReader = std::function<void(uint32_t softPrice, uint32_t friendPrice)>;
    using GoalReader = std::function<void(const GoalRecord&)>;
    using TutorialStepReader = std::function<void(const TutorialStepRecord&)>;
    using AchievementReader = std::function<void(const AchievementRecord&)>;
    // The shop's records arrive in file order, parents first as the file lists them.
    struct ShopReaders {
        std::function<void(const ShopItemRecord&)> item;
        std::function<void(const ShopCategoryRecord&)> category;
        std::function<void(const ShopSubcategoryRecord&)> subcategory;
        std::function<void(const LotteryGiftRecord&)> lotteryGift;
        std::function<void(const GiftEntryRecord&)> gift;
    };
    // The monster values, powerups, element table, player levels and level-unlock entries.
    struct TableReaders {
        std::function<void(const MonsterValuesRecord&)> monsterValues;
        std::function<void(const PowerupRecord&)> powerup;
        std::function<void(const ElementTableRecord&)> elementTable;
        std::function<void(const std::vector<PlayerLevelRecord>&)> playerLevels;
        std::function<void(const LevelUnlockRecord&)> levelUnlock;
    };

    // The data strings (type 22) go to the table, a later value of a key replacing an earlier one.
    explicit DataBinLoader(std::map<std::string, std::string>& strings) : strings_(strings) {}

    // Whoever takes the item template records; without one they are stepped over.
    void SetItemTemplateReader(ItemTemplateReader reader) { itemTemplates_ = std::move(reader); }
    void SetLandPriceReader(LandPriceReader reader) { landPrices_ = std::move(reader); }
    void SetGoalReader(GoalReader reader) { goals_ = std::move(reader); }
    void SetTutorialStepReader(TutorialStepReader reader) { tutorialSteps_ = std::move(reader); }
    void SetAchievementReader(AchievementReader reader) { achievements_ = std::move(reader); }
    // A record type whose reader is empty is stepped over.
    void SetShopReaders(ShopReaders readers) { shop_ = std::move(readers); }
    void SetTableReaders(TableReaders readers) { tables_ = std::move(readers); }

    // Every record to the reader of its type; the types without a reader here are stepped over by
    // their length. False when the file cannot be read or a record is damaged: the records before
    // the damage are kept, and the game runs on without the rest.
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
    enum class TableRead { NotTable, Read, Damaged };
    // Types 1, 6, 10, 11, 20 and 22 to their readers.
    TableRead ReadTableRecord(uint8_t type, databin::FieldReader& reader, size_t end);

    std::map<std::string, std::string>& strings_;
    ItemTemplateReader itemTemplates_;
    LandPriceReader landPrices_;
    GoalReader goals_;
    TutorialStepReader tutorialSteps_;
    AchievementReader achievements_;
    ShopReaders shop_;
    TableReaders tables_;
    size_t size_ = 0;
};
