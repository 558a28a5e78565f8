#pragma once

#include "engine/objects/NamedObject.h"
#include "game/data/items/ItemInstance.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

class EntityTemplate;
class ItemInstance;
class ItemTemplate;

// The record of the seven template managers other than the items'.
struct TemplateManager {
    explicit TemplateManager(std::string managerName) : name(std::move(managerName)) {}

    std::string name;
    std::map<std::string, std::shared_ptr<EntityTemplate>> templates;
    std::map<std::string, boost::intrusive_ptr<NamedObject>> instances;
};

// The items' manager: templates, instances, the instances of each category and the decoration bonus.
struct ItemManager {
    explicit ItemManager(std::string managerName) : name(std::move(managerName)) {}

    std::string name;
    std::map<std::string, std::shared_ptr<ItemTemplate>> templates;
    std::map<std::string, boost::intrusive_ptr<ItemInstance>> instances;
    std::list<boost::intrusive_ptr<ItemInstance>> habitats;
    std::list<boost::intrusive_ptr<ItemInstance>> decorations;
    std::list<boost::intrusive_ptr<ItemInstance>> coinMakers;
    std::map<std::string, int32_t> decorationBonus;
};
