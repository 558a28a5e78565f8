#pragma once

namespace plume {

class ASObject;

// Fills built-in table 4 with the methods of string values and their read-only "length".
void buildStringMethods();
// The global conversion function "String".
void installStringFunction(ASObject* global);

} // namespace plume
