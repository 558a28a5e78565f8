#include "game/data/templates/StaticDecorTemplate.h"

#include "core/memory/GameNew.h"
#include "core/xml/XmlDocumentCache.h"

#include "TiCPP/ticpp.h"

std::shared_ptr<StaticDecorTemplate> StaticDecorTemplate::Create(const std::string& type) {
    return std::shared_ptr<StaticDecorTemplate>(GAME_NEW StaticDecorTemplate(type));
}

void StaticDecorTemplate::Load(const std::string& infoPath) {
    SetModelPath(InfoFolder(infoPath) + GetType() + ".bdae");
    const ticpp::Document* document = LoadXmlDocument(infoPath, true);
    const ticpp::Element* root = document ? document->FirstChildElement(false) : nullptr;
    if (!root) return;
    if (const ticpp::Element* effects = root->FirstChildElement("effects", false))
        ReadPlacementList(*effects, effects_, "fx");
}
