/*
 * Loads a care action from its info file. NeedTemplate::Load sets the model path and runs a
 * short-lived reader, which writes the template's private fields as a friend. The reader checks
 * that the required children exist before it stores anything, so a rejected file changes none of
 * the fields read from "need"; the model path stays set.
 */
#include "game/data/templates/NeedTemplate.h"

#include "core/memory/GameNew.h"
#include "game/data/templates/TemplateXmlReader.h"

#include "TiCPP/ticpp.h"
#include "twf/log/Log.h"

namespace {

// The children a "need" element must have.
const char* const kRequiredChildren[] = {"translate", "itemSelectType", "needSelectClass", "characterAnim",
                                         "duration"};

} // namespace

// Fills a need template from the "need" element of its info.xml.
class NeedTemplateReader : public TemplateXmlReader {
public:
    NeedTemplateReader(std::string path, NeedTemplate& target) : path_(std::move(path)), target_(target) {}

    bool Read() {
        const ticpp::Element* root = LoadRoot(path_);
        const ticpp::Element* need = root ? root->FirstChildElement("need", false) : nullptr;
        // A file without a root or "need" element counts as loaded, and the template keeps its
        // defaults. Failure is reported just for a "need" that is incomplete.
        if (!need) return true;
        // This checks that the elements exist, not their attributes: a "duration" without "value"
        // passes and leaves the duration at 0.
        for (const char* name : kRequiredChildren) {
            if (!need->FirstChildElement(name, false)) {
                twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "Need %s: no \"%s\"\n",
                          path_.c_str(), name);
                return false;
            }
        }
        const auto [icon, hasIcon] = optionalValue(*need, "icon");
        if (hasIcon) target_.icon_ = icon;
        readValue(*need, "translate", target_.translate_);
        readValue(*need, "itemSelectType", target_.itemSelectType_);
        readValue(*need, "needSelectClass", target_.needSelectClass_);
        // FirstChildElement is called without a null check here; the loop above has made sure that
        // the child exists.
        target_.characterAnim_ = FirstWord(need->FirstChildElement("characterAnim")->GetAttribute("guid"));
        readValue(*need, "duration", target_.duration_);
        if (const ticpp::Element* rewards = need->FirstChildElement("rewards", false))
            ReadRewardList(*rewards, "reward", target_.rewards_);
        if (const ticpp::Element* requirements = need->FirstChildElement("requirements", false))
            ReadCostList(*requirements, "requirement", target_.requirements_);
        // The accelerate list uses the same "requirement" entries as the list above, since both
        // are costs.
        if (const ticpp::Element* accelerate = need->FirstChildElement("accelerate", false))
            ReadCostList(*accelerate, "requirement", target_.accelerate_);
        if (const ticpp::Element* sounds = need->FirstChildElement("sounds", false))
            ApplySoundNames(*sounds, target_);
        return true;
    }

private:
    // A missing element and a missing attribute both give false as the second member, so the
    // caller keeps the icon it had.
    static std::pair<std::string, bool> optionalValue(const ticpp::Element& need, const char* child) {
        const ticpp::Element* element = need.FirstChildElement(child, false);
        return element ? ReadOptionalAttribute(*element, "value") : std::pair<std::string, bool>();
    }

    // The child's "value"; a missing one keeps the field.
    template <typename T> static void readValue(const ticpp::Element& need, const char* child, T& field) {
        const ticpp::Element* element = need.FirstChildElement(child, false);
        if (element && element->HasAttribute("value")) field = element->GetAttribute<T>("value");
    }

    std::string path_;
    // A reference, not a copy: the template must outlive the reader, which holds in Load because
    // the reader is a temporary there.
    NeedTemplate& target_;
};

std::shared_ptr<NeedTemplate> NeedTemplate::Create(const std::string& type) {
    return std::shared_ptr<NeedTemplate>(GAME_NEW NeedTemplate(type));
}

bool NeedTemplate::Load(const std::string& infoPath) {
    SetModelPath(InfoFolder(infoPath) + GetType() + ".bdae");
    return NeedTemplateReader(infoPath, *this).Read();
}
