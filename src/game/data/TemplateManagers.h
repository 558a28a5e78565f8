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

    using TemplateMap = std::map<std::string, std::shared_ptr<EntityTemplate>>;

    std::string name;
    TemplateMap templates;
    std::map<std::string, boost::intrusive_ptr<NamedObject>> instances;
};

// The items' manager: templates, instances, the instances of each category and the running sum of the
// bonuses the filed decorations grant.
struct ItemManager {
    using ItemPtr = boost::intrusive_ptr<ItemInstance>;
    using ItemList = std::list<ItemPtr>;

    explicit ItemManager(std::string managerName) : name(std::move(managerName)) {}

    // A new item of the template, filed under its fresh id and in its category; empty for an id without
    // a template.
    ItemPtr CreateInstance(const std::string& templateId, const lumora::core::matrix4& transform);
    // Puts the item in the list of its template's category; a decoration adds its bonuses.
    void FileInstance(const ItemPtr& item);
    // 1 when the id was an item's, which leaves the map and its category list; 0 otherwise.
    int32_t RemoveInstance(const std::string& id);
    // Empties the instances, the category lists and the bonus table.
    void Clear();
    // One frame of every coin maker's generators.
    void UpdateProduction(float seconds);

    const ItemList& GetHabitats() const { return habitats; }
    const ItemList& GetDecorations() const { return decorations; }
    const ItemList& GetCoinMakers() const { return coinMakers; }
    // The sum of the bonus over the filed decorations; 0 for a name none grants.
    int32_t GetDecorationBonus(const std::string& bonusName) const;
    ItemPtr FindInstance(const std::string& id) const;
    bool FindTemplate(const std::string& id) const { return templates.count(id) != 0; }
    std::shared_ptr<ItemTemplate> GetTemplate(const std::string& id) const;

    std::string name;
    std::map<std::string, std::shared_ptr<ItemTemplate>> templates;
    std::map<std::string, ItemPtr> instances;
    ItemList habitats;
    ItemList decorations;
    ItemList coinMakers;
    std::map<std::string, int32_t> decorationBonus;

private:
    // The list of the category, or none for the categories kept in no list.
    ItemList* ListOf(const ItemInstance& item);
    // Adds the decoration's bonuses, times the sign.
    void AddBonuses(const ItemInstance& item, int32_t sign);
};
