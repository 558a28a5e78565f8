#pragma once

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class ItemInstance;
class MonsterInstance;
struct ItemManager;
struct MonsterManager;

// What the requirements and locate actions look up on the shown island, through the game's
// managers. Each walk goes over a copy of the instance map taken while the manager is held.
namespace island {

using MonsterPtr = boost::intrusive_ptr<MonsterInstance>;
using ItemPtr = boost::intrusive_ptr<ItemInstance>;

std::shared_ptr<MonsterManager> Monsters();
std::shared_ptr<ItemManager> Items();

std::string TemplateIdOf(const MonsterInstance& monster);
std::string TemplateIdOf(const ItemInstance& item);
int32_t CategoryOf(const ItemInstance& item);

// The first monster (by instance id) the test accepts; null when none.
MonsterPtr FirstMonster(const std::function<bool(const MonsterInstance&)>& accept);
ItemPtr FirstItem(const std::function<bool(const ItemInstance&)>& accept);
int32_t CountMonsters(const std::function<bool(const MonsterInstance&)>& accept);
int32_t CountItems(const std::function<bool(const ItemInstance&)>& accept);
// Whether any monster of the island has the template.
bool HasMonsterOfTemplate(const std::string& templateId);
// The element of a monster template the manager knows; -1 for an unknown id.
int32_t TemplateElement(const std::string& templateId);

} // namespace island
