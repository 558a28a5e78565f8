#pragma once

namespace plume {

class ASObject;
class EditTextCharacter;
class Player;

// The text-field table (8).
void buildTextFieldMethods();
// The globals of text, timers and clips: "TextField" (with its StyleSheet constructor), "TextFormat",
// "setInterval", "clearInterval" and "MovieClip".
void installTextGlobals(Player* player, ASObject* global);

// Gives a style sheet its "load" and "parseCSS" members.
void installStyleSheetMethods(ASObject* sheet);
// A text field on a fresh definition of size 0, with no parent and id 0.
EditTextCharacter* createUnplacedTextField(Player* player);

} // namespace plume
