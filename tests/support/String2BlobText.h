#pragma once

#include <string>

namespace testsupport {

// Reads the player client's six-bit request encoding back into bytes, written from its description
// (least significant bits first, "a"-"z" 0-25, "A"-"Z" 26-51, "0"-"9" 52-61, "_" 62, "-" 63). Bits
// left over that do not make a byte are dropped. Throws for a character outside the alphabet.
std::string DecodeString2Blob(const std::string& text);

} // namespace testsupport
