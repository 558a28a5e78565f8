#pragma once

#include <string>

namespace swf {

class AbcWriter;

// An ABC block from readable lines ('#' starts a comment line):
//
//   method NAME [params=T,T] [optional=KIND:VALUE,...] [return=T] [locals=N] [stack=N] [scopes=N]
//               [initscope=N]
//     LABEL:                              a branch target
//     OPCODE OPERANDS                     one instruction a line (below)
//     try FROM TO TARGET [TYPE]           an exception entry over labels
//     trait slot NAME id=N                an activation variable of the body
//   end
//   class NAME [extends NAME] [implements NAME,NAME] [init=METHOD] [cinit=METHOD] [interface]
//     trait slot|const NAME [id=N] [type=NAME] [value=KIND:VALUE]     an instance trait
//     trait method|getter|setter NAME METHOD [id=N]
//     static ...                          the same, of the class
//   end
//   script [init=METHOD]
//     trait class NAME [id=N] | trait slot NAME [id=N] ... | trait method NAME METHOD
//   end
//
// Names: "pkg.sub::name" (public in a package), "name" (top level), "private::name" (the enclosing
// class's or script's private namespace), "{pkg,pkg2}::name" (a namespace set), "{pkg}::[]" (a name
// taken at run time). Values: int:N, uint:N, double:D, string:"TEXT", true, false, null.
// Operands: names, numbers, "strings", labels (or a signed offset such as +12), methods and classes by
// name; lookupswitch DEFAULT CASE,CASE...; "op HEX" writes raw bytes. Methods without a body line
// "nobody" get none. On a bad line, false and `error` says which.
bool assembleAbc(const std::string& text, AbcWriter* abc, std::string* error);

// The block's bytes, or the error thrown as a runtime error.
std::string assembleAbc(const std::string& text);

} // namespace swf
