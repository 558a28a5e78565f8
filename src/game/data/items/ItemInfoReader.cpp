/*
 * Fills an item template from its info file, starting with the category, which comes from the path
 * alone. The document then supplies the optional need, effects, decors and sounds. Read must run
 * first, because it sets the template pointer that ReadKind and ReadNeed use unchecked.
 */
#include "game/data/items/ItemInfoReader.h"

#include "core/xml/TemplateInfo.h"
#include "game/data/items/ItemTemplate.h"

#include "TiCPP/ticpp.h"

#include <cstdint>

namespace {

constexpr char kNeedItemType[] = "need_item";

} // namespace

void ItemInfoReader::Read(ItemTemplate& target) {
    template_ = &target;
    // Done before the document is loaded, so the category is set even when loading fails.
    ReadKind();
    const ticpp::Element* root = LoadRoot(path_);
    if (!root) return;
    if (const ticpp::Element* need = root->FirstChildElement("need", false)) ReadNeed(*need);
    if (const ticpp::Element* effects = root->FirstChildElement("effects", false))
        ReadFxPlacements(*effects, target.GetEffects());
    if (const ticpp::Element* decors = root->FirstChildElement("staticDecors", false))
        ReadStaticDecorPlacements(*decors, target.GetStaticDecors());
    if (const ticpp::Element* sounds = root->FirstChildElement("sounds", false))
        ApplySoundNames(*sounds, target);
}

void ItemInfoReader::ReadKind() {
    // The category is overwritten either way: a path of another type resets it to IC_NONE.
    template_->SetCategory(TemplateInfo(path_).type == kNeedItemType ? IC_NEED_ITEM : IC_NONE);
}

void ItemInfoReader::ReadNeed(const ticpp::Element& need) {
    if (need.HasAttribute("class")) template_->SetClass(need.GetAttribute("class"));
    if (need.HasAttribute("level")) template_->SetLevel(need.GetAttribute<int32_t>("level"));
}
