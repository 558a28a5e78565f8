#pragma once

namespace plume {

class ASObject;
class Player;

// The global constructors of sounds, loaders and connections and the "flash" package object.
void installBuiltinClasses(Player* player, ASObject* global);

} // namespace plume
