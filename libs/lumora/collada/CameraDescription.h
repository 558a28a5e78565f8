#pragma once

#include "lumora/math/Vector3d.h"

#include <cstdint>

namespace lumora {
namespace collada {

// A camera as the scene database describes it. Directions are in the space of the camera's node.
struct SCameraDescription {
    const char* uid = "";
    const char* target = ""; // "#" and the unique id of the node the camera looks at; empty for none
    uint32_t orthographic = 0;
    float fovyOrMagy = 0.0f; // the full vertical field of view, or the half height of an orthographic view
    float aspect = 1.0f;
    float zNear = 1.0f;
    float zFar = 3000.0f;
    core::vector3df up{0.0f, 1.0f, 0.0f};
    core::vector3df direction{0.0f, 0.0f, -1.0f};
};

} // namespace collada
} // namespace lumora
