#pragma once

#include <string>

// Where a pack's file lies: the caches folder beside Documents, the name followed by ".pack".
std::string GetPackFilePath(const std::string& name);
// Where a pack is downloaded to before it is checked: "../tmp/" beside Documents, name + ".tmp".
std::string GetPackTempPath(const std::string& name);
// The SHA-256 of the file's bytes as 64 upper-case hexadecimal digits; empty when it cannot be read.
std::string FileSha256(const std::string& path);
