#include "game/data/MonsterManager.h"

#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"

namespace {

// The instance map holds any named object; only monsters count here.
MonsterInstance* asMonster(const boost::intrusive_ptr<NamedObject>& instance) {
    return dynamic_cast<MonsterInstance*>(instance.get());
}

} // namespace

void MonsterManager::AddInstance(const boost::intrusive_ptr<MonsterInstance>& monster) {
    instances.emplace(monster->GetName(), monster);
}

boost::intrusive_ptr<MonsterInstance> MonsterManager::FindInstance(const std::string& id) const {
    const auto found = instances.find(id);
    return found == instances.end() ? nullptr : asMonster(found->second);
}

bool MonsterManager::RemoveInstance(const std::string& id) {
    return instances.erase(id) != 0;
}

MonsterManager::SceneNodeList MonsterManager::GetSceneNodes() const {
    SceneNodeList nodes;
    for (const auto& entry : instances) {
        MonsterInstance* monster = asMonster(entry.second);
        if (monster && monster->GetSceneNodeRef()) nodes.push_back(monster->GetSceneNodeRef());
    }
    return nodes;
}

void MonsterManager::InitializeInstances() const {
    // A monster's behaviours may file or drop monsters: walk a copy.
    const auto held = instances;
    for (const auto& entry : held)
        if (MonsterInstance* monster = asMonster(entry.second)) monster->Initialize();
}

bool MonsterManager::HasMonsterOfTemplate(const std::string& templateId) const {
    for (const auto& entry : instances) {
        const MonsterInstance* monster = asMonster(entry.second);
        if (monster && monster->GetTemplate() && monster->GetTemplate()->GetName() == templateId) return true;
    }
    return false;
}
