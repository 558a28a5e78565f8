#include "game/data/templates/Placement.h"

#include "engine/templates/EntityTemplate.h"

#include "TiCPP/ticpp.h"

#include <cstdint>
#include <utility>

namespace {

// The sound attributes the template readers know, with their animation-event keys.
const std::pair<const char*, int32_t> kSoundKeys[] = {
    {"itemStart", 8}, {"itemEnd", 9}, {"attack", 15}, {"bored", 16},
    {"eat", 17},      {"happy", 18},  {"hurt", 19},   {"ko", 20},
};

} // namespace

void ReadPlacements(const ticpp::Element& list, const char* childName, std::vector<Placement>& out) {
    for (const ticpp::Node* node = list.FirstChild(childName, false); node;
         node = node->NextSibling(childName, false)) {
        const ticpp::Element* child = node->ToElement();
        if (!child) continue;
        Placement placement;
        placement.templateName = child->GetAttribute<std::string>("guid");
        placement.nodeName = child->GetAttribute<std::string>("node", false);
        placement.position.X = child->GetAttribute<float>("x", false);
        placement.position.Y = child->GetAttribute<float>("y", false);
        placement.position.Z = child->GetAttribute<float>("z", false);
        out.push_back(std::move(placement));
    }
}

void ReadSoundNames(const ticpp::Element& sounds, EntityTemplate& target) {
    for (const auto& key : kSoundKeys)
        if (sounds.HasAttribute(key.first)) target.AddSoundName(key.second, sounds.GetAttribute(key.first));
}
