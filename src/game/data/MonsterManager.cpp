#include "game/data/MonsterManager.h"

#include "core/services/GameServices.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "twf/log/Log.h"

namespace {

// The instance map holds any named object; only monsters count here.
MonsterInstance* asMonster(const boost::intrusive_ptr<NamedObject>& instance) {
    return dynamic_cast<MonsterInstance*>(instance.get());
}

} // namespace

void MonsterManager::AddInstance(const boost::intrusive_ptr<MonsterInstance>& monster) {
    instances.emplace(monster->GetName(), monster);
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

void MonsterManager::LogScreenPoints() const {
    GameServices* game = GameServices::Get();
    if (!game) return;
    for (const auto& entry : instances) {
        MonsterInstance* monster = asMonster(entry.second);
        if (!monster || !monster->GetTemplate() || !monster->GetSceneNodeRef()) continue;
        lumora::core::vector2di pixel;
        game->WorldToScreen(pixel, monster->GetSceneNodeRef()->getAbsolutePosition());
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Trace, "Monster %s %u on screen at %d %d\n",
                  monster->GetTemplate()->GetName().c_str(), monster->GetEvolutionLevel(), pixel.X, pixel.Y);
    }
}
