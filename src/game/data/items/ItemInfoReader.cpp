#include "game/data/items/ItemInfoReader.h"

#include "core/xml/TemplateInfo.h"
#include "core/xml/XmlDocumentCache.h"
#include "game/data/items/ItemTemplate.h"

#include "TiCPP/ticpp.h"

#include <cstdint>

namespace {

constexpr char kNeedItemType[] = "need_item";

} // namespace

void ItemInfoReader::Read(ItemTemplate& target) {
    template_ = &target;
    ReadKind();
    const ticpp::Document* document = LoadXmlDocument(path_, true);
    const ticpp::Element* root = document ? document->FirstChildElement(false) : nullptr;
    if (!root) return;
    if (const ticpp::Element* need = root->FirstChildElement("need", false)) ReadNeed(*need);
    if (const ticpp::Element* effects = root->FirstChildElement("effects", false))
        ReadPlacementList(*effects, target.GetEffects(), "fx");
    if (const ticpp::Element* decors = root->FirstChildElement("staticDecors", false))
        ReadPlacementList(*decors, target.GetStaticDecors(), "staticDecor");
    if (const ticpp::Element* sounds = root->FirstChildElement("sounds", false))
        ApplySoundNames(*sounds, target);
}

void ItemInfoReader::ReadKind() {
    template_->SetCategory(TemplateInfo(path_).type == kNeedItemType ? IC_NEED_ITEM : IC_NONE);
}

void ItemInfoReader::ReadNeed(const ticpp::Element& need) {
    if (need.HasAttribute("class")) template_->SetClass(need.GetAttribute("class"));
    if (need.HasAttribute("level")) template_->SetLevel(need.GetAttribute<int32_t>("level"));
}
