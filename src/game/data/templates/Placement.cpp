/*
 * Turns XML elements into placements and sound names. A placement list is built by walking a
 * parent's children of one name and appending an entry per element. Sound names are first gathered
 * in a map by animation-event key, and ApplySoundNames then hands them to a template one at a
 * time.
 */
#include "game/data/templates/Placement.h"

#include "engine/templates/EntityTemplate.h"

#include "TiCPP/ticpp.h"

#include <locale>
#include <sstream>
#include <utility>

namespace {

// The sound attributes the template readers know, with their animation-event keys, in key order.
const std::pair<int32_t, const char*> kSoundKeys[] = {
    {8, "itemStart"}, {9, "itemEnd"}, {15, "attack"}, {16, "bored"},
    {17, "eat"},      {18, "happy"},  {19, "hurt"},   {20, "ko"},
};

// The first word of the text, as a stream extraction gives it.
std::string firstWord(const std::string& text) {
    std::istringstream in(text);
    // The classic locale fixes which characters count as blanks, so the cut does not vary with the
    // global locale.
    in.imbue(std::locale::classic());
    std::string word;
    in >> word;
    return word;
}

} // namespace

void ReadPlacementList(const ticpp::Element& parent, std::vector<Placement>& list, const char* childName) {
    for (const ticpp::Node* node = parent.FirstChild(childName, false); node;
         node = node->NextSibling(childName, false)) {
        const ticpp::Element* child = node->ToElement();
        if (!child) continue;
        Placement placement;
        // A guid of "lamp old" gives "lamp"; one of blanks alone gives an empty name, and the
        // placement is still appended.
        placement.templateName = firstWord(child->GetAttribute("guid"));
        placement.nodeName = child->GetAttribute("node");
        placement.position.X = child->GetAttribute<float>("x", false);
        placement.position.Y = child->GetAttribute<float>("y", false);
        placement.position.Z = child->GetAttribute<float>("z", false);
        list.push_back(std::move(placement));
    }
}

std::map<int32_t, std::string> ReadSoundNames(const ticpp::Element& sounds) {
    std::map<int32_t, std::string> names;
    for (const auto& [key, attribute] : kSoundKeys)
        if (sounds.HasAttribute(attribute)) names.emplace(key, sounds.GetAttribute(attribute));
    return names;
}

// Walks the map, so the target gets its names in ascending key order: "itemEnd" (9) before
// "attack" (15).
void ApplySoundNames(const ticpp::Element& sounds, EntityTemplate& target) {
    for (const auto& [key, name] : ReadSoundNames(sounds))
        target.AddSoundName(key, name);
}
