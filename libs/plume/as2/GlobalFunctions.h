#pragma once

namespace plume {

class ASObject;

// The AS2 global functions of this library: Object, Number, Boolean, ASSetPropFlags,
// getActiveController, Date, Color and the Selection object.
void installGlobalFunctions(ASObject* global);
// The methods every object (table 0), number (table 2) and boolean (table 3) answers.
void buildObjectMethodTables();

} // namespace plume
