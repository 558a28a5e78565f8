// ShopItem, part: reading the item from its XML file.
#include "game/economy/ShopItem.h"

#include "core/xml/XmlFileSource.h"
#include "twf/log/Log.h"

#include "TiCPP/ticpp.h"

#include <cstdint>
#include <vector>

namespace {

constexpr char kValue[] = "value";

// Returns false so that a check can report and fail in one statement.
bool reportDataError(const std::string& fileName, const char* what) {
    twf::logf(twf::kStandardError, twf::LogSeverity::Error, "Data error: shop item %s: %s\n",
              fileName.c_str(), what);
    return false;
}

// The "value" of the named child; 0 without the child.
int32_t childValue(const ticpp::Element& parent, const char* name) {
    const ticpp::Element* child = parent.FirstChildElement(name, false);
    return child ? child->GetAttribute<int32_t>(kValue) : 0;
}

// The four elements every item file holds under its root.
struct RequiredElements {
    const ticpp::Element* description = nullptr;
    const ticpp::Element* price = nullptr;
    const ticpp::Element* rewards = nullptr;
    const ticpp::Element* items = nullptr;
};

bool findRequired(const ticpp::Element& root, RequiredElements& found, const std::string& fileName) {
    found.description = root.FirstChildElement("description", false);
    found.price = root.FirstChildElement("price", false);
    found.rewards = root.FirstChildElement("rewards", false);
    found.items = root.FirstChildElement("items", false);
    // The checks run in a fixed order and stop at the first gap, so a file lacking both price and
    // items is reported for its price alone.
    if (!found.description) return reportDataError(fileName, "no \"description\"");
    if (!found.price) return reportDataError(fileName, "no \"price\"");
    if (!found.rewards) return reportDataError(fileName, "no \"rewards\"");
    if (!found.items) return reportDataError(fileName, "no \"items\"");
    return true;
}

} // namespace

void ShopItem::LoadXml(const std::string& fileName) {
    std::vector<uint8_t> bytes;
    if (!GetXmlFileSource().ReadFile(fileName, bytes)) {
        reportDataError(fileName, "the file cannot be read");
        return;
    }
    ticpp::Document document;
    // The false arguments ask ticpp not to throw, so a parse error or an absent root has to be
    // tested for below.
    document.Parse(std::string(bytes.begin(), bytes.end()), false);
    const ticpp::Element* root = document.FirstChildElement(false);
    const TiXmlDocument* parsed = document.GetTiXml();
    // The parse error is kept in the underlying TinyXML document. The root is tested as well,
    // since findRequired dereferences it.
    if (!parsed || parsed->Error() || !root) {
        reportDataError(fileName, "not an XML document with a root element");
        return;
    }
    RequiredElements elements;
    // Up to here no field of the item has been written, which is why the early returns leave it
    // unchanged. New checks for required elements belong before the setters.
    if (!findRequired(*root, elements, fileName)) return;

    SetSubcategoryId(elements.description->GetAttribute("subCategoryUID"));
    SetId(elements.description->GetAttribute("guid"));
    // Only the current prices are set. ApplyRebate takes the current price as the regular one when
    // a promotion starts.
    softPrice_ = childValue(*elements.price, "softCurrency");
    hardPrice_ = childValue(*elements.price, "hardCurrency");
    // An absent or zero reward adds no entry, so the reward list holds only amounts that pay
    // something.
    if (const int32_t soft = childValue(*elements.rewards, "softCurrency"))
        AddReward(RewardEntry(RET_SOFT_CURRENCY, float(soft)));
    if (const int32_t xp = childValue(*elements.rewards, "xp")) AddReward(RewardEntry(RET_XP, float(xp)));
    // Only the first "item" element is taken, and one with an empty uid adds no content.
    if (const ticpp::Element* item = elements.items->FirstChildElement("item", false)) {
        const std::string uid = item->GetAttribute("uid");
        if (!uid.empty()) AddContent(uid);
    }
    // The level and quitAfterBuy elements are optional; without them the fields keep their values,
    // on a new item level 0 and quitting after the purchase.
    if (const ticpp::Element* level = root->FirstChildElement("level", false))
        level_ = level->GetAttribute<int32_t>("player");
    if (const ticpp::Element* quit = root->FirstChildElement("quitAfterBuy", false))
        quitAfterBuy_ = quit->GetAttribute<bool>("quitAfterBuy");
}
