#pragma once

#include "bdae/DatabaseWriter.h"

namespace bdae {

// A strip of two unit quads along x (vertices at x = 0, 1, 2 and y = 0, 1, normals +z) skinned to two
// bones: "bone1" at the origin moves x = 0, "bone2" at x = 1 (its child in the scene) moves x = 2, and
// both move x = 1 by half. Geometry "strip", skin controller "skin", clip "bend" of one second.
SDatabaseSource twoBoneStrip();

} // namespace bdae
