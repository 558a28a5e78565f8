#pragma once

#include "FuzzInput.h"

#include "support/EncipheredFiles.h"

#include <string>

namespace fuzzsupport {

constexpr char kInfoPath[] = "3D/fuzz/thing/info.xml";

// Loads a template of the kind from the input as its enciphered info.xml, as the game's data files
// are read; the documents read are dropped again.
template <class Template> void loadInfo(const uint8_t* data, size_t size) {
    gametest::InstalledEncipheredFiles files;
    files.Put(kInfoPath, inputText(data, size));
    Template::Create("thing")->Load(kInfoPath);
}

} // namespace fuzzsupport
