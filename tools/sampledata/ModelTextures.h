#pragma once

#include <string>
#include <vector>

namespace sampledata {

// Writes the named textures of the sample models as PNG files into the folder: "grass.png",
// "sand.png", "sea.png", "cover.png" and "sign.png". The grass is one flat colour; the others carry a
// faint pattern. False with a message for an unknown name or a file that cannot be written.
bool WriteModelTextures(const std::string& folder, const std::vector<std::string>& names, std::string& error);

} // namespace sampledata
