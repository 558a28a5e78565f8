#pragma once

#include <string>
#include <vector>

namespace sampledata {

// The paths of the regular files below the folder, relative to it with "/" separators, sorted. False
// with a message when the folder cannot be read.
bool ListSourceFiles(const std::string& folder, std::vector<std::string>& paths, std::string& error);

// Each file below the source folder enciphered with the data-file key, as the game reads its XML data
// files, at the same place below the out folder.
bool WriteEncipheredTree(const std::string& sourceFolder, const std::string& outFolder, std::string& error);

// A resource pack of the files below the folder, each enciphered with the data-file key and named by
// its path below the folder: installed into the caches folder, they land where the game looks.
bool WritePackOfTree(const std::string& sourceFolder, const std::string& outPath, std::string& error);

} // namespace sampledata
