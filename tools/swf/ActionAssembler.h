#pragma once

#include <string>

namespace swf {

// ActionScript 2 byte code from readable lines, one action a line (a ';' or a brace outside quotes also
// ends one):
//
//   add2 | trace | getvariable | ...           actions without operands, by their names
//   push "text", 1.5, 7, true, null, undefined, float:2.5, r:1, c:0, c16:300, type:20
//   constants "a", "b"                         ConstantPool
//   NAME: [action]                             a label; jump NAME | if NAME (or a signed byte offset)
//   function NAME(a, b) {  ...  }              DefineFunction (NAME may be empty)
//   function2 NAME(r1:a, b) regs=3 flags=preloadThis|preloadArguments {  ...  }
//   with {  ...  }                             the block's size is counted
//   storeregister N | gotoframe N | gotolabel "x" | settarget "x" | gotoframe2 play|stop
//   geturl "url", "target" | geturl2 [FLAGS] | waitforframe2 N
//   op CODE [HEX]                              any code, with its operand bytes from hex
//
// The End action is appended. On a bad line, false and `error` says which.
bool assembleActions(const std::string& text, std::string* bytes, std::string* error);

// The same, for tests: the bytes, or the error text thrown as a runtime error.
std::string assemble(const std::string& text);

} // namespace swf
