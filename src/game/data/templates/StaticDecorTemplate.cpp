/*
 * Creates static decor templates and loads them from XML. The model path comes from the folder and
 * type before the file is opened, so it is set even when no root can be read.
 */
#include "game/data/templates/StaticDecorTemplate.h"

#include "core/memory/GameNew.h"
#include "game/data/templates/TemplateXmlReader.h"

#include "TiCPP/ticpp.h"

std::shared_ptr<StaticDecorTemplate> StaticDecorTemplate::Create(const std::string& type) {
    return std::shared_ptr<StaticDecorTemplate>(GAME_NEW StaticDecorTemplate(type));
}

void StaticDecorTemplate::Load(const std::string& infoPath) {
    SetModelPath(InfoFolder(infoPath) + GetType() + ".bdae");
    const ticpp::Element* root = TemplateXmlReader::LoadRoot(infoPath);
    if (!root) return;
    if (const ticpp::Element* effects = root->FirstChildElement("effects", false))
        TemplateXmlReader::ReadFxPlacements(*effects, effects_);
}
