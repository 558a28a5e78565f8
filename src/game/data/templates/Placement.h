#pragma once

#include "lumora/math/Vector3d.h"

#include <string>

// One entry of a template's "effects" or "staticDecors" list: the template to place, the model node
// to hang it under (empty: the model itself) and its position there.
struct Placement {
    std::string templateName;
    std::string nodeName;
    lumora::core::vector3df position;
};
