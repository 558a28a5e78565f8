#pragma once

#include "lumora/math/Vector3d.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class EntityTemplate;

namespace ticpp {
class Element;
}

// One entry of a template's "effects" or "staticDecors" list: the template to place, the model node
// to hang it under (empty: the model itself) and its position there.
struct Placement {
    std::string templateName;
    std::string nodeName;
    lumora::core::vector3df position;
};

// Appends a placement for each child of the parent named childName ("fx", "staticDecor"), in document
// order; the list is not cleared first. The guid ends at its first blank; absent numbers are 0.
void ReadPlacementList(const ticpp::Element& parent, std::vector<Placement>& list, const char* childName);

// The sound-event names of a "sounds" element by animation-event key: one attribute per event name
// of the key table (exact case); other attributes are ignored.
std::map<int32_t, std::string> ReadSoundNames(const ticpp::Element& sounds);
// Adds the names read from the element to the template, in key order; a key it has keeps its name.
void ApplySoundNames(const ticpp::Element& sounds, EntityTemplate& target);
