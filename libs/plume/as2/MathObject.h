#pragma once

namespace plume {

class ASObject;
class Player;

// The Math object: the usual constants and numeric functions, a plain object made once per Player.
ASObject* createMathObject(Player* player);

} // namespace plume
