/*
 * Fills a battlefield template from its info file. Load derives the model path and then calls
 * ReadInfo, which hands the placement lists to the shared XML reader and the light and fog to
 * ReadFloats. Sections are optional, and whatever the file leaves out keeps the value the template
 * had.
 */
#include "game/data/battlefield/BattlefieldTemplate.h"

#include "core/memory/GameNew.h"
#include "game/data/templates/TemplateXmlReader.h"

#include "TiCPP/ticpp.h"
#include "twf/log/Log.h"

#include <initializer_list>
#include <utility>

namespace {

constexpr char kModelExtension[] = ".bdae";

using FloatField = std::pair<const char*, float*>;

void LogMissing(const std::string& path, const char* what, const char* name) {
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "%s: %s '%s' does not exist\n", path.c_str(),
              what, name);
}

// Sets each field from its attribute of the child; a missing child or attribute keeps the field.
void ReadFloats(const std::string& path, const ticpp::Element& parent, const char* childName,
                std::initializer_list<FloatField> fields) {
    const ticpp::Element* child = parent.FirstChildElement(childName, false);
    // A missing child is logged once and ends the call, so its attributes are not reported one by
    // one.
    if (!child) return LogMissing(path, "Element", childName);
    // Fields are handled separately: with only "x" and "z" present, those two are set, "y" keeps
    // its value and one warning is logged.
    for (const FloatField& field : fields) {
        if (child->HasAttribute(field.first)) {
            *field.second = child->GetAttribute<float>(field.first);
        } else {
            LogMissing(path, "Attribute", field.first);
        }
    }
}

} // namespace

std::shared_ptr<BattlefieldTemplate> BattlefieldTemplate::Create(const std::string& type) {
    return std::shared_ptr<BattlefieldTemplate>(GAME_NEW BattlefieldTemplate(type));
}

void BattlefieldTemplate::Load(const std::string& infoPath) {
    const std::string folder = InfoFolder(infoPath);
    // The parts are joined as they are, so the folder must already end in its separator; type
    // "arena" gives "arena.bdae" behind it. The path is set before reading and stays set when the
    // file has no document.
    SetModelPath(folder + GetType() + kModelExtension);
    ReadInfo(infoPath);
}

bool BattlefieldTemplate::ReadInfo(const std::string& infoPath) {
    const ticpp::Element* root = TemplateXmlReader::LoadRoot(infoPath);
    if (!root) {
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "Battlefield %s: no document\n",
                  infoPath.c_str());
        return false;
    }
    // The false argument makes ticpp return null for a missing child instead of throwing, which is
    // what makes each section optional.
    if (const ticpp::Element* effects = root->FirstChildElement("effects", false))
        TemplateXmlReader::ReadFxPlacements(*effects, effects_);
    if (const ticpp::Element* decors = root->FirstChildElement("staticDecors", false))
        TemplateXmlReader::ReadStaticDecorPlacements(*decors, staticDecors_);
    if (const ticpp::Element* light = root->FirstChildElement("light", false)) ReadLight(*light, infoPath);
    if (const ticpp::Element* fog = root->FirstChildElement("fog", false)) ReadFog(*fog, infoPath);
    return true;
}

void BattlefieldTemplate::ReadLight(const ticpp::Element& light, const std::string& path) {
    ReadFloats(path, light, "position",
               {{"x", &lightPosition_.X}, {"y", &lightPosition_.Y}, {"z", &lightPosition_.Z}});
    ReadFloats(path, light, "ambient",
               {{"r", &ambientColor_.r}, {"g", &ambientColor_.g}, {"b", &ambientColor_.b}});
    ReadFloats(path, light, "diffuse",
               {{"r", &diffuseColor_.r}, {"g", &diffuseColor_.g}, {"b", &diffuseColor_.b}});
    // Alpha is not read for the light's colours; it is set to 1 whether or not the colour elements
    // were found.
    ambientColor_.a = 1.0f;
    diffuseColor_.a = 1.0f;
}

void BattlefieldTemplate::ReadFog(const ticpp::Element& fog, const std::string& path) {
    ReadFloats(path, fog, "distance", {{"start", &fogStart_}, {"end", &fogEnd_}});
    // Unlike the light's colours, both fog colours take their alpha from the file.
    ReadFloats(path, fog, "color",
               {{"r", &fogColor_.r}, {"g", &fogColor_.g}, {"b", &fogColor_.b}, {"a", &fogColor_.a}});
    ReadFloats(path, fog, "tweak",
               {{"r", &fogTweak_.r}, {"g", &fogTweak_.g}, {"b", &fogTweak_.b}, {"a", &fogTweak_.a}});
}
