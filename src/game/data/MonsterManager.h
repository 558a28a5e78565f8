#pragma once

#include "game/data/TemplateManagers.h"
#include "lumora/scene/ISceneNode.h"

#include <boost/intrusive_ptr.hpp>

#include <string>
#include <vector>

class MonsterInstance;

// The monster templates by id, and the monsters of the shown island by instance id.
struct MonsterManager : TemplateManager {
    using TemplateManager::TemplateManager;
    using SceneNodeList = std::vector<boost::intrusive_ptr<lumora::scene::ISceneNode>>;

    // Files the monster under its instance id; an entry of that id stays as it is.
    void AddInstance(const boost::intrusive_ptr<MonsterInstance>& monster);
    // The monster of the instance id, or none.
    boost::intrusive_ptr<MonsterInstance> FindInstance(const std::string& id) const;
    // Drops the monster of the id; whether there was one.
    bool RemoveInstance(const std::string& id);
    // The scene node of every monster that has one, in instance-id order.
    SceneNodeList GetSceneNodes() const;
    // After an island load: finishes every monster, in instance-id order.
    void InitializeInstances() const;
    // Whether any monster of the island is of the template.
    bool HasMonsterOfTemplate(const std::string& templateId) const;
};
