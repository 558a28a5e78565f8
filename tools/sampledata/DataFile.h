#pragma once

#include "core/cipher/CipherKeys.h"

#include <string>

namespace sampledata {

// Writes the text enciphered with the key to the path, making its folders. False with a message
// when it cannot be written.
bool WriteEncipheredFile(const std::string& path, const std::string& text, const CipherKey& key,
                         std::string& error);

} // namespace sampledata
