/*
 * Creates, files and removes the island's items. The instances map holds them by name, while the
 * habitat, coin maker and decoration lists repeat some of them by category, and decorationBonus
 * keeps the sum of what the filed decorations give. FileInstance and RemoveInstance change lists
 * and sums together, so items should come and go through them.
 */
#include "game/data/TemplateManagers.h"

#include "core/memory/GameNew.h"
#include "game/behaviors/GeneratorBehavior.h"
#include "game/data/items/ItemInstance.h"
#include "game/data/items/ItemTemplate.h"

ItemManager::ItemPtr ItemManager::CreateInstance(const std::string& templateId,
                                                 const lumora::core::matrix4& transform) {
    const std::shared_ptr<ItemTemplate> itemTemplate = GetTemplate(templateId);
    if (!itemTemplate) return nullptr;
    ItemPtr item(GAME_NEW ItemInstance(itemTemplate, transform));
    instances.emplace(item->GetName(), item);
    FileInstance(item);
    return item;
}

// Null for an item without a template or of another category; such an item is found in the
// instances map only.
ItemManager::ItemList* ItemManager::ListOf(const ItemInstance& item) {
    if (!item.GetTemplate()) return nullptr;
    switch (item.GetTemplate()->GetCategory()) {
    case IC_HABITAT:
        return &habitats;
    case IC_COIN_MAKER:
        return &coinMakers;
    case IC_DECORATION:
        return &decorations;
    default:
        return nullptr;
    }
}

// The sign is 1 on filing and -1 on removal: two decorations giving 5 make 10, and removing one
// leaves 5. The item must have a template, which callers ensure by asking ListOf first.
void ItemManager::AddBonuses(const ItemInstance& item, int32_t sign) {
    if (item.GetTemplate()->GetCategory() != IC_DECORATION) return;
    for (const DecorationBonus& bonus : item.GetTemplate()->GetDecorationBonuses())
        decorationBonus[bonus.name] += sign * bonus.value;
}

void ItemManager::FileInstance(const ItemPtr& item) {
    ItemList* list = item ? ListOf(*item) : nullptr;
    if (!list) return;
    list->push_back(item);
    AddBonuses(*item, 1);
}

int32_t ItemManager::RemoveInstance(const std::string& id) {
    const auto found = instances.find(id);
    if (found == instances.end()) return 0;
    const ItemPtr item = found->second; // held until it has left every list
    if (ItemList* list = item ? ListOf(*item) : nullptr) {
        list->remove(item);
        AddBonuses(*item, -1);
    }
    instances.erase(found);
    return 1;
}

// The lists and sums mirror the instances, so all five are emptied together; the templates stay
// loaded.
void ItemManager::Clear() {
    instances.clear();
    habitats.clear();
    decorations.clear();
    coinMakers.clear();
    decorationBonus.clear();
}

int32_t ItemManager::GetDecorationBonus(const std::string& bonusName) const {
    const auto found = decorationBonus.find(bonusName);
    return found == decorationBonus.end() ? 0 : found->second;
}

ItemManager::ItemPtr ItemManager::FindInstance(const std::string& id) const {
    const auto found = instances.find(id);
    return found == instances.end() ? nullptr : found->second;
}

std::shared_ptr<ItemTemplate> ItemManager::GetTemplate(const std::string& id) const {
    const auto found = templates.find(id);
    return found == templates.end() ? nullptr : found->second;
}

// Advances the generators of coin makers only; those of other items do not move here.
void ItemManager::UpdateProduction(float seconds) {
    for (const ItemPtr& coinMaker : coinMakers)
        for (const auto& generator : coinMaker->GetGenerators())
            generator->Update(seconds);
}
