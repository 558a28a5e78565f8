#pragma once

#include "bdae/DatabaseWriter.h"

struct aiScene;

namespace bdae {

// The scene's animations as node position, rotation and scale animations whose keys (times in
// milliseconds, float values) lie in one streamed segment: the animations one after the other on
// one timeline, each a clip of its own. Nothing is added for a scene without animations.
void importAnimations(const aiScene& scene, SDatabaseSource& out);

} // namespace bdae
