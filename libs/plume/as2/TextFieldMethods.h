#pragma once

namespace plume {

class ASObject;
class Player;

// The text-field table (8).
void buildTextFieldMethods();
// The globals of text, timers and clips: "TextField" (with its StyleSheet constructor), "TextFormat",
// "setInterval", "clearInterval" and "MovieClip".
void installTextGlobals(Player* player, ASObject* global);

} // namespace plume
