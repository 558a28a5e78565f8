#pragma once

namespace plume {

class ASObject;
class Player;

// Sets the built-in globals of a Player on its global object, hidden from enumeration, in their order.
void installGlobalMembers(Player* player, ASObject* global);

} // namespace plume
