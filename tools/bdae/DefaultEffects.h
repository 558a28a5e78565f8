#pragma once

#include "bdae/DatabaseWriter.h"

namespace bdae {

// The engine's eighteen default effects under their names, each with a programmable technique over the
// "Default*" GLSL programs of the shader pack and a fixed-function one: unlit, coloured by the vertices
// (and the "diffuseColor" parameter where a material colour is asked for) or textured by "texture0"
// (and "texture1"), blended, depth-tested and culled as their names say. "Unlit Textured Blend No
// Depth" and "Unlit Textured Blend Texture Alpha No Culling No Depth" have a second technique taking
// the alpha from the texture's alpha texture; "Force Commit Texture" has one technique per texture
// type, sampling "texture1d", "texture2d", "texture3d", "textureCube" or "textureRect".
SDatabaseSource defaultEffectDatabase();

} // namespace bdae
