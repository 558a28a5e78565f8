#include "core/memory/GameNew.h"
#include "engine/save/SaveArchive.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/data/TemplateManagers.h"
#include "game/data/items/ItemTemplate.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "twf/log/Log.h"

#include <vector>

namespace {

// The fewest bytes a record can take: a pooled id, the transform, then for a monster its kind,
// behaviour count and seven fields (the name at its length alone), for an item its generator count.
constexpr uint32_t kPooledIdBytes = 4;
constexpr uint32_t kTransformBytes = 64;
constexpr uint32_t kLeastMonsterRecord = kPooledIdBytes + kTransformBytes + 9 * 4;
constexpr uint32_t kLeastItemRecord = kPooledIdBytes + kTransformBytes + 4;

MonsterInstance* ownMonster(const boost::intrusive_ptr<NamedObject>& instance) {
    auto* monster = dynamic_cast<MonsterInstance*>(instance.get());
    return monster && monster->IsOwn() ? monster : nullptr;
}

bool itemIsSaved(const ItemInstance& item) {
    const int32_t category = item.GetTemplate() ? item.GetTemplate()->GetCategory() : IC_NONE;
    if (category == IC_NONE || category == IC_NEED_ITEM) return false;
    return !item.IsBeingPlaced();
}

// The record count, when it is not negative and the rest of the stream can hold that many records.
bool readCount(SaveArchive& archive, uint32_t leastRecord, uint32_t& count) {
    int32_t read = 0;
    archive.ReadInt(read);
    if (archive.HasReadError() || read < 0) return false;
    count = uint32_t(read);
    return uint64_t(count) * leastRecord <= archive.GetRemainingBytes();
}

bool failLoad(SaveArchive& archive, const std::string& what, const std::string& id = std::string()) {
    twf::logf(twf::kStandardError, twf::LogSeverity::Error, "Island save unreadable: %s%s%s\n", what.c_str(),
              id.empty() ? "" : " ", id.c_str());
    archive.MarkReadError();
    return false;
}

// Reads a count, then that many records: a template id and the record of a new instance of it. make
// gives the instance of an id, or none for an unknown one.
template <typename Instance, typename Make>
bool loadRecords(SaveArchive& archive, const std::string& kind, uint32_t leastRecord, Make make,
                 std::vector<boost::intrusive_ptr<Instance>>& loaded) {
    // Saves from before the island was saved have nothing in its streams: an island without any.
    if (archive.GetStreamSize(archive.GetCurrentStream()) == 0 && !archive.HasReadError()) return true;
    uint32_t count = 0;
    if (!readCount(archive, leastRecord, count)) return failLoad(archive, kind + " count");
    for (uint32_t i = 0; i < count; ++i) {
        std::string id;
        archive.ReadPooledString(id);
        if (archive.HasReadError()) return failLoad(archive, kind + " record");
        boost::intrusive_ptr<Instance> instance = make(id);
        if (!instance) return failLoad(archive, "unknown " + kind + " template", id);
        instance->Load(archive);
        if (archive.HasReadError()) return failLoad(archive, kind + " record of", id);
        loaded.push_back(instance);
    }
    return true;
}

} // namespace

SaveArchive& ManagerRegistry::Save(SaveArchive& archive) const {
    archive.Apply(SaveArchive::Stream2);
    uint32_t monsters = 0;
    for (const auto& entry : monsterManager_->instances)
        monsters += ownMonster(entry.second) != nullptr;
    archive.WriteInt(int32_t(monsters));
    for (const auto& entry : monsterManager_->instances)
        if (MonsterInstance* monster = ownMonster(entry.second)) {
            archive.WritePooledString(monster->GetTemplate() ? monster->GetTemplate()->GetName() : "");
            monster->Save(archive);
        }

    archive.Apply(SaveArchive::Stream3);
    uint32_t items = 0;
    for (const auto& entry : itemManager_->instances)
        items += itemIsSaved(*entry.second);
    archive.WriteInt(int32_t(items));
    for (const auto& entry : itemManager_->instances)
        if (itemIsSaved(*entry.second)) {
            archive.WritePooledString(entry.second->GetTemplate()->GetName());
            entry.second->Save(archive);
        }
    return archive;
}

SaveArchive& ManagerRegistry::Load(SaveArchive& archive) {
    // Filed only once every record has been read: a failed load leaves the managers as they were.
    std::vector<MonsterInstancePtr> monsters;
    std::vector<ItemManager::ItemPtr> items;
    const auto makeMonster = [this](const std::string& id) -> MonsterInstancePtr {
        const auto found = monsterManager_->templates.find(id);
        if (found == monsterManager_->templates.end()) return nullptr;
        auto monsterTemplate = std::dynamic_pointer_cast<MonsterTemplate>(found->second);
        return monsterTemplate ? GAME_NEW MonsterInstance(monsterTemplate) : nullptr;
    };
    const auto makeItem = [this](const std::string& id) -> ItemManager::ItemPtr {
        const std::shared_ptr<ItemTemplate> itemTemplate = itemManager_->GetTemplate(id);
        return itemTemplate ? GAME_NEW ItemInstance(itemTemplate) : nullptr;
    };
    archive.Apply(SaveArchive::Stream2);
    if (!loadRecords(archive, "monster", kLeastMonsterRecord, makeMonster, monsters)) return archive;
    archive.Apply(SaveArchive::Stream3);
    if (!loadRecords(archive, "item", kLeastItemRecord, makeItem, items)) return archive;
    for (const MonsterInstancePtr& monster : monsters)
        monsterManager_->AddInstance(monster);
    for (const ItemManager::ItemPtr& item : items) {
        itemManager_->instances.emplace(item->GetName(), item);
        itemManager_->FileInstance(item);
    }
    return archive;
}
