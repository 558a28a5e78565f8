#pragma once

struct ItemManager;
struct ItemTemplateRecord;

// The game database's values of an item template written into the template of its id: the category,
// and by category a habitat's element and bonus, a coin maker's production, a decoration's bonus. An
// id that no info.xml gave gets a disabled placeholder template.
void ApplyItemTemplateRecord(ItemManager& items, const ItemTemplateRecord& record);
