#pragma once

#include "bdae/DatabaseWriter.h"

#include <string>

struct aiMesh;

namespace bdae {

// The skin controller of an imported skinned mesh over its geometry (its id given): the bones named
// as their nodes, their inverse bind matrices and each vertex's influences. False with a message when
// the mesh has more bones, more influences on a vertex or more vertices than the skin records hold.
bool importSkin(const aiMesh& mesh, const std::string& geometryId, SSkinSource& out, std::string& error);

} // namespace bdae
