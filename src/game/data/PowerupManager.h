#pragma once

#include "game/data/TemplateManagers.h"
#include "game/monsters/PowerupDefinition.h"

#include <boost/intrusive_ptr.hpp>

#include <map>
#include <string>

// The powerups the game database defines, by id.
struct PowerupManager : TemplateManager {
    using TemplateManager::TemplateManager;

    // The first definition of an id stays.
    void AddTemplate(const boost::intrusive_ptr<PowerupDefinition>& definition) {
        definitions.emplace(definition->GetId(), definition);
    }

    std::map<std::string, boost::intrusive_ptr<PowerupDefinition>> definitions;
};
