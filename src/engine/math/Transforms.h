#pragma once

#include "lumora/math/Matrix4.h"

// The game's default transform: the identity with element 2 at negative zero, the value every game
// object starts from.
void MakeIdentityTransform(lumora::core::matrix4& matrix);
