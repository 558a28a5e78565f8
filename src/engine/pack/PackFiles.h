#pragma once

#include <string>

// Where a pack's file lies in the caches folder.
std::string GetPackFilePath(const std::string& name);
