/*
 * Creates, copies and loads projectile templates. Load sets the model path, then runs a
 * short-lived reader that is a friend of the template and writes straight into its fields. Speed
 * and gravity come from the required "attributes" element, while "sounds" and "effects" are
 * optional.
 */
#include "game/data/templates/ProjectileTemplate.h"

#include "core/memory/GameNew.h"
#include "game/data/templates/TemplateXmlReader.h"

#include "TiCPP/ticpp.h"
#include "twf/log/Log.h"

// Fills a projectile template from its info.xml.
class ProjectileTemplateReader : public TemplateXmlReader {
public:
    ProjectileTemplateReader(std::string path, ProjectileTemplate& target)
        : path_(std::move(path)), target_(target) {}

    bool Read() {
        const ticpp::Element* root = LoadRoot(path_);
        const ticpp::Element* attributes = root ? root->FirstChildElement("attributes", false) : nullptr;
        // A root that could not be loaded ends here too, with the same warning; the model path set
        // by Load stays.
        if (!attributes) {
            twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "Projectile %s: no \"attributes\"\n",
                      path_.c_str());
            return false;
        }
        ReadIfPresent(*attributes, "horizontalSpeed", target_.horizontalSpeed_);
        ReadIfPresent(*attributes, "gravity", target_.gravity_);
        if (const ticpp::Element* sounds = root->FirstChildElement("sounds", false))
            ApplySoundNames(*sounds, target_);
        // Entries are appended, so loading one template twice would list its effects twice.
        if (const ticpp::Element* effects = root->FirstChildElement("effects", false))
            ReadFxPlacements(*effects, target_.effects_);
        return true;
    }

private:
    std::string path_;
    // Only a reference: the target must outlive the reader, which holds in Load, where the reader
    // is a temporary.
    ProjectileTemplate& target_;
};

std::shared_ptr<ProjectileTemplate> ProjectileTemplate::Create(const std::string& type) {
    return std::shared_ptr<ProjectileTemplate>(GAME_NEW ProjectileTemplate(type));
}

std::shared_ptr<ProjectileTemplate> ProjectileTemplate::CreateCopy() const {
    // Starts from a fresh template, so a further field reaches copies only if it gets its own line
    // here.
    std::shared_ptr<ProjectileTemplate> copy = Create(GetType());
    copy->horizontalSpeed_ = horizontalSpeed_;
    copy->gravity_ = gravity_;
    return copy;
}

bool ProjectileTemplate::Load(const std::string& infoPath) {
    SetModelPath(InfoFolder(infoPath) + GetType() + ".bdae");
    return ProjectileTemplateReader(infoPath, *this).Read();
}
