#pragma once

#include "bdae/DatabaseWriter.h"

namespace bdae {

// The Flash player's effects file: "plume-fx" (normal, multiply, screen and overlay drawing),
// "plume-video-fx" (the same from three video planes) and "plume-post-fx" (drawing inside an effect,
// compositing its result back, the two blur passes, the colour matrix and the displacement map). The
// drawing techniques have "-split" twins that take the alpha from the texture's alpha texture; the normal
// one has "-fill", "-alpha" and "-texture" twins for drawing without an additive colour. Every
// technique is a pass of the "Plume*" GLSL programs of the player's shader pack, without depth test,
// depth writes or culling.
SDatabaseSource plumeEffectDatabase();

} // namespace bdae
