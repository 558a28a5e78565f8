/*
 * Answers questions about the monsters and items held by the game's managers: which instance first
 * passes a test, how many pass, and which element a template has. Monsters and Items reach the
 * managers through GameServices and give null without a Game. The walks run the caller's test on a
 * copied map, so a test that adds or removes instances can't break the iteration. Without a
 * manager the copy is empty, so searches give null and counts give 0.
 */
#include "game/goals/IslandQueries.h"

#include "core/services/GameServices.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/data/items/ItemTemplate.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"

#include <map>

namespace island {
namespace {

constexpr int32_t kUnknownElement = -1;

// Entries that are null or not a MonsterInstance are dropped by the cast, so the walks dereference
// each value without a test. Each MonsterPtr holds a reference, which keeps the instance alive
// during the walk even if the manager lets go of it.
std::map<std::string, MonsterPtr> MonsterCopy() {
    std::map<std::string, MonsterPtr> copy;
    const std::shared_ptr<MonsterManager> manager = Monsters();
    if (!manager) return copy;
    for (const auto& entry : manager->instances)
        if (auto* monster = dynamic_cast<MonsterInstance*>(entry.second.get()))
            copy.emplace(entry.first, MonsterPtr(monster));
    return copy;
}

// Null entries are copied as they are, unlike in MonsterCopy, so the item walks must test each
// pointer before calling accept.
std::map<std::string, ItemPtr> ItemCopy() {
    const std::shared_ptr<ItemManager> manager = Items();
    return manager ? manager->instances : std::map<std::string, ItemPtr>();
}

} // namespace

std::shared_ptr<MonsterManager> Monsters() {
    GameServices* game = GameServices::Get();
    return game ? game->GetManagers().GetMonsterManager() : nullptr;
}

std::shared_ptr<ItemManager> Items() {
    GameServices* game = GameServices::Get();
    return game ? game->GetManagers().GetItemManager() : nullptr;
}

std::string TemplateIdOf(const MonsterInstance& monster) {
    return monster.GetTemplate() ? monster.GetTemplate()->GetName() : std::string();
}

std::string TemplateIdOf(const ItemInstance& item) {
    return item.GetTemplate() ? item.GetTemplate()->GetName() : std::string();
}

int32_t CategoryOf(const ItemInstance& item) {
    return item.GetTemplate() ? item.GetTemplate()->GetCategory() : 0;
}

MonsterPtr FirstMonster(const std::function<bool(const MonsterInstance&)>& accept) {
    for (const auto& entry : MonsterCopy())
        if (accept(*entry.second)) return entry.second;
    return nullptr;
}

ItemPtr FirstItem(const std::function<bool(const ItemInstance&)>& accept) {
    for (const auto& entry : ItemCopy())
        if (entry.second && accept(*entry.second)) return entry.second;
    return nullptr;
}

int32_t CountMonsters(const std::function<bool(const MonsterInstance&)>& accept) {
    int32_t count = 0;
    for (const auto& entry : MonsterCopy())
        if (accept(*entry.second)) ++count;
    return count;
}

int32_t CountItems(const std::function<bool(const ItemInstance&)>& accept) {
    int32_t count = 0;
    for (const auto& entry : ItemCopy())
        if (entry.second && accept(*entry.second)) ++count;
    return count;
}

bool HasMonsterOfTemplate(const std::string& templateId) {
    return FirstMonster([&](const MonsterInstance& monster) {
               return TemplateIdOf(monster) == templateId;
           }) != nullptr;
}

// Three cases give -1: no manager, an id that is not in the map, and an entry that is not a
// MonsterTemplate.
int32_t TemplateElement(const std::string& templateId) {
    const std::shared_ptr<MonsterManager> manager = Monsters();
    if (!manager) return kUnknownElement;
    const auto found = manager->templates.find(templateId);
    if (found == manager->templates.end()) return kUnknownElement;
    const auto* monsterTemplate = dynamic_cast<const MonsterTemplate*>(found->second.get());
    return monsterTemplate ? int32_t(monsterTemplate->GetElementType()) : kUnknownElement;
}

} // namespace island
