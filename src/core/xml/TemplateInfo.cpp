/*
 * Fills a TemplateInfo from a per-path cache of descriptions, reading the enciphered XML document
 * when the cached entry has no name. The cache holds copies of the attributes, so its entries
 * outlast ClearXmlDocumentCache.
 */
#include "core/xml/TemplateInfo.h"

#include "core/xml/XmlDocumentCache.h"

#include <map>

namespace {

struct TemplateDescription {
    std::string name;
    std::string type;
    Guid guid;
    bool described = false;
};

std::map<std::string, TemplateDescription>& descriptions() {
    static std::map<std::string, TemplateDescription> cache;
    return cache;
}

void readDescription(const std::string& path, TemplateDescription& description) {
    const ticpp::Document* document = LoadXmlDocument(path, true);
    // Passing false makes the lookups return null instead of throwing, so an empty document or a
    // missing element ends at the check below with the description unchanged.
    const ticpp::Element* root = document ? document->FirstChildElement(false) : nullptr;
    const ticpp::Node* node = root ? root->FirstChild("description", false) : nullptr;
    const ticpp::Element* element = node ? node->ToElement() : nullptr;
    if (!element) return;
    description.described = true;
    description.name = element->GetAttribute<std::string>("name");
    description.type = element->GetAttribute<std::string>("type");
    description.guid = element->GetAttribute<Guid>("guid");
}

} // namespace

TemplateInfo::TemplateInfo(const std::string& path) {
    TemplateDescription& description = descriptions()[path];
    if (description.name.empty()) readDescription(path, description);
    name = description.name;
    guid = description.guid;
    type = description.type;
    described = description.described;
}
