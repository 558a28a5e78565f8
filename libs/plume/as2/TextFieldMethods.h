#pragma once

namespace plume {

class ASObject;
class Player;

// The text-field table (8) and the clip's createTextField.
void buildTextFieldMethods();
// The globals "TextField" (with its StyleSheet constructor) and "TextFormat".
void installTextGlobals(Player* player, ASObject* global);

} // namespace plume
