/*
 * Looks up, creates and walks the monsters in the instance map that comes from the base manager.
 * CreateInstance builds a monster through CreateMonsterFromTemplate, which finds its template with
 * FindTemplateById, and then files it with AddInstance. The map's values are plain named objects,
 * so the walks and FindInstance cast each entry and pass over one that is no monster.
 */
#include "game/data/MonsterManager.h"

#include "core/memory/GameNew.h"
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

void MonsterManager::AddInstance(const MonsterPtr& monster) {
    instances.emplace(monster->GetName(), monster);
}

MonsterManager::MonsterPtr MonsterManager::FindInstance(const std::string& monsterId) const {
    const auto found = instances.find(monsterId);
    // An entry of another type gives the same empty result as an unknown id, since the cast yields
    // null.
    return found != instances.end() ? asMonster(found->second) : nullptr;
}

MonsterManager::MonsterPtr MonsterManager::CreateInstance(const std::string& templateId,
                                                          const lumora::core::matrix4& transform) {
    MonsterPtr monster = CreateMonsterFromTemplate(*this, templateId, transform);
    // If the new monster's name is already a key, the older entry stays and the caller still gets
    // the new monster, which the map then does not hold.
    if (monster) AddInstance(monster);
    return monster;
}

std::shared_ptr<EntityTemplate> FindTemplateById(const TemplateManager::TemplateMap& templates,
                                                 const std::string& id) {
    const auto found = templates.find(id);
    return found != templates.end() ? found->second : nullptr;
}

MonsterManager::MonsterPtr CreateMonsterFromTemplate(const MonsterManager& manager,
                                                     const std::string& templateId,
                                                     const lumora::core::matrix4& transform) {
    // The cast turns a template of another type into null, so it ends like a missing id.
    auto kind = std::dynamic_pointer_cast<MonsterTemplate>(FindTemplateById(manager.templates, templateId));
    return kind ? GAME_NEW MonsterInstance(std::move(kind), transform) : nullptr;
}

bool MonsterManager::RemoveInstance(const std::string& id) {
    // Only the map's reference goes; a monster that someone else still points to lives on.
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
    // The copy also holds a reference to each monster, so one dropped during the walk stays alive
    // and is still initialized, while one filed during the walk is not visited.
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

void MonsterManager::LogScreenPoints(GameServices& game) const {
    for (const auto& entry : instances) {
        MonsterInstance* monster = asMonster(entry.second);
        if (!monster || !monster->GetTemplate() || !monster->GetSceneNodeRef()) continue;
        lumora::core::vector2di pixel;
        game.WorldToScreen(pixel, monster->GetSceneNodeRef()->getAbsolutePosition());
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Trace, "Monster %s %u on screen at %d %d\n",
                  monster->GetTemplate()->GetName().c_str(), monster->GetEvolutionLevel(), pixel.X, pixel.Y);
    }
}
