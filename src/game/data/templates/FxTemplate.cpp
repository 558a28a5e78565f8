#include "game/data/templates/FxTemplate.h"

#include "core/memory/GameNew.h"
#include "core/xml/XmlDocumentCache.h"
#include "game/data/templates/Placement.h"

#include "TiCPP/ticpp.h"

#include <algorithm>

namespace {

template <typename T> void readIfPresent(const ticpp::Element& element, const char* name, T& value) {
    if (element.HasAttribute(name)) value = element.GetAttribute<T>(name);
}

} // namespace

std::shared_ptr<FxTemplate> FxTemplate::Create(const std::string& type) {
    return std::shared_ptr<FxTemplate>(GAME_NEW FxTemplate(type));
}

void FxTemplate::Load(const std::string& infoPath) {
    SetModelPath(InfoFolder(infoPath) + GetType() + ".bdae");
    const ticpp::Document* document = LoadXmlDocument(infoPath, true);
    if (const ticpp::Element* root = document ? document->FirstChildElement(false) : nullptr) ReadInfo(*root);
}

void FxTemplate::ReadInfo(const ticpp::Element& root) {
    if (const ticpp::Element* attributes = root.FirstChildElement("attributes", false)) {
        readIfPresent(*attributes, "duration", durationMs_);
        readIfPresent(*attributes, "usesParentTransforms", usesParentTransforms_);
        readIfPresent(*attributes, "completeAnimationBeforeRemoval", completeAnimationBeforeRemoval_);
        readIfPresent(*attributes, "renderPass", renderPass_);
        float level = 0.0f;
        readIfPresent(*attributes, "visibilityLevel", level);
        // A NaN level compares false both ways: it becomes 0 like an absent one.
        visibilityLevel_ = level > 0.0f ? std::min(level, 1.0f) : 0.0f;
    }
    if (const ticpp::Element* sounds = root.FirstChildElement("sounds", false))
        ApplySoundNames(*sounds, *this);
}
