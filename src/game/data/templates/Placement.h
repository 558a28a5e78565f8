#pragma once

#include "lumora/math/Vector3d.h"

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

// Appends a placement for each child of the list named childName ("fx", "staticDecor"), in order.
void ReadPlacements(const ticpp::Element& list, const char* childName, std::vector<Placement>& out);

// The sound-event names of a "sounds" element, one attribute per animation-event key.
void ReadSoundNames(const ticpp::Element& sounds, EntityTemplate& target);
