#pragma once

#include "bdae/DatabaseWriter.h"

#include <string>

namespace bdae {

// The shaders of the imported materials: a texture lit from above, or a colour lit from above.
inline constexpr char kTexturedEffectId[] = "lit_textured";
inline constexpr char kColouredEffectId[] = "lit_coloured";
inline constexpr char kTexturedVertexProgram[] = "lit_textured.vs";
inline constexpr char kTexturedFragmentProgram[] = "lit_textured.fs";
inline constexpr char kColouredVertexProgram[] = "lit_coloured.vs";
inline constexpr char kColouredFragmentProgram[] = "lit_coloured.fs";
// The material parameters the two effects bind.
inline constexpr char kTextureParameter[] = "texture0";
inline constexpr char kColourParameter[] = "surfaceColour";

// Reads a model an artist exported (Collada, glTF or OBJ; the format from the file's extension) into a
// database: the nodes with their transforms, meshes with positions, normals, texture coordinates,
// colours and indices, materials bound to the effect of their kind with their colour or texture,
// skinned meshes as skin controllers over their geometry, cameras in the nodes named after them, node
// animations with one clip per animation, and one instance of the scene. Textures are named by their file
// name and must lie in the texture folder. False with a message naming the file when the model cannot be read
// or mapped; nothing is returned then.
bool importModel(const std::string& path, const std::string& textureFolder, SDatabaseSource& out,
                 std::string& error);

} // namespace bdae
