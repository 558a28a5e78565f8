#pragma once

namespace plume {

class ASObject;
class Player;

// The global "flash" object: "geom" with the Point, Matrix, Transform and ColorTransform constructors.
ASObject* createFlashPackage(Player* player);
ASObject* createGeomPackage(Player* player);

} // namespace plume
