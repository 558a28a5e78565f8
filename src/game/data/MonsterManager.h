#pragma once

#include "game/data/TemplateManagers.h"
#include "lumora/scene/ISceneNode.h"

#include <boost/intrusive_ptr.hpp>

#include <string>
#include <vector>

class GameServices;
class MonsterInstance;

// The monster templates by id, and the monsters of the shown island by instance id.
struct MonsterManager : TemplateManager {
    using TemplateManager::TemplateManager;
    using SceneNodeList = std::vector<boost::intrusive_ptr<lumora::scene::ISceneNode>>;

    using MonsterPtr = boost::intrusive_ptr<MonsterInstance>;

    // Files the monster under its instance id; an entry of that id stays as it is.
    void AddInstance(const MonsterPtr& monster);
    // Empty when no monster has the id.
    MonsterPtr FindInstance(const std::string& monsterId) const;
    // A new monster of the template, filed; empty for an id that names no monster template.
    MonsterPtr CreateInstance(const std::string& templateId, const lumora::core::matrix4& transform);
    // Drops the monster of the id; whether there was one.
    bool RemoveInstance(const std::string& id);
    // The scene node of every monster that has one, in instance-id order.
    SceneNodeList GetSceneNodes() const;
    // After an island load: finishes every monster, in instance-id order.
    void InitializeInstances() const;
    // Whether any monster of the island is of the template.
    bool HasMonsterOfTemplate(const std::string& templateId) const;
    // The screen point of every monster's node, logged at trace level ("Monster ID LEVEL on screen at X
    // Y", the template id and the evolution level), so that a picture of the island can be checked
    // against its monsters.
    void LogScreenPoints(GameServices& game) const;
};

// Empty when the map has no template of the id.
std::shared_ptr<EntityTemplate> FindTemplateById(const TemplateManager::TemplateMap& templates,
                                                 const std::string& id);
// A monster of the manager's template, not filed; empty for an id that names no monster template.
MonsterManager::MonsterPtr CreateMonsterFromTemplate(const MonsterManager& manager,
                                                     const std::string& templateId,
                                                     const lumora::core::matrix4& transform);
