/*
 * Writes one database record into the template registered under its id, creating that template
 * first if needed. Set name and category are stored for each record, then the category decides
 * which other values are used. Applying further records to one id replaces the generator, but adds
 * to the habitat elements and decoration bonuses.
 */
#include "game/data/items/ItemTemplateValues.h"

#include "engine/pack/DataBinLoader.h"
#include "game/data/TemplateManagers.h"
#include "game/data/items/ItemTemplate.h"

#include <memory>

namespace {

// The template of content that is not installed.
constexpr char kPlaceholderName[] = "PLACE_HOLDER_DLC";
constexpr int32_t kSoftCurrency = 0;

} // namespace

void ApplyItemTemplateRecord(ItemManager& items, const ItemTemplateRecord& record) {
    std::shared_ptr<ItemTemplate> target = items.GetTemplate(record.id);
    // The manager shares ownership of the placeholder, and the code below fills it like an
    // installed template.
    if (!target) {
        target = ItemTemplate::Create(kPlaceholderName);
        target->SetName(record.id);
        target->SetEnabled(false);
        items.templates.emplace(record.id, target);
    }
    target->SetSetName(record.setName);
    const auto category = static_cast<int32_t>(record.category);
    target->SetCategory(category);
    switch (category) {
    case IC_HABITAT:
        target->AddHabitatElement(record.habitatElement);
        target->SetHabitatExperienceBonus(static_cast<int32_t>(record.bonus));
        break;
    case IC_COIN_MAKER:
        target->SetGeneratorParams(std::make_unique<GeneratorParams>(
            GeneratorParams{kSoftCurrency, static_cast<int32_t>(record.productionAmount),
                            static_cast<int32_t>(record.productionSeconds)}));
        break;
    case IC_DECORATION:
        target->AddDecorationBonus(record.bonusNeed, static_cast<int32_t>(record.bonus));
        break;
    // Other categories, unknown numbers included, keep just the set name and category.
    default:
        break;
    }
}
