/*
 * Fills an effect template from its info file: the model path comes from folder and type, the
 * attributes overwrite the defaults, and the sound names follow. The model path is set even when
 * the file yields no root element.
 */
#include "game/data/templates/FxTemplate.h"

#include "core/memory/GameNew.h"
#include "game/data/templates/TemplateXmlReader.h"

#include "TiCPP/ticpp.h"

#include <algorithm>

std::shared_ptr<FxTemplate> FxTemplate::Create(const std::string& type) {
    return std::shared_ptr<FxTemplate>(GAME_NEW FxTemplate(type));
}

void FxTemplate::Load(const std::string& infoPath) {
    SetModelPath(InfoFolder(infoPath) + GetType() + ".bdae");
    if (const ticpp::Element* root = TemplateXmlReader::LoadRoot(infoPath)) ReadInfo(*root);
}

void FxTemplate::ReadInfo(const ticpp::Element& root) {
    if (const ticpp::Element* attributes = root.FirstChildElement("attributes", false)) {
        TemplateXmlReader::ReadIfPresent(*attributes, "duration", durationMs_);
        TemplateXmlReader::ReadIfPresent(*attributes, "usesParentTransforms", usesParentTransforms_);
        TemplateXmlReader::ReadIfPresent(*attributes, "completeAnimationBeforeRemoval",
                                         completeAnimationBeforeRemoval_);
        TemplateXmlReader::ReadIfPresent(*attributes, "renderPass", renderPass_);
        // Read into a local because the field takes the clamped value: 1.5 becomes 1, -0.2 becomes
        // 0. Without an "attributes" element this is not reached and the field keeps its value.
        float level = 0.0f;
        TemplateXmlReader::ReadIfPresent(*attributes, "visibilityLevel", level);
        // A NaN level compares false both ways: it becomes 0 like an absent one.
        visibilityLevel_ = level > 0.0f ? std::min(level, 1.0f) : 0.0f;
    }
    if (const ticpp::Element* sounds = root.FirstChildElement("sounds", false))
        TemplateXmlReader().ApplySoundNames(*sounds, *this);
}
