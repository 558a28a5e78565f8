/*
 * Opens the bundled file for reading and records its size; a failed open leaves size_ unchanged.
 */
#include "game/economy/DataBinLoader.h"

#include "twf/fs/FileStream.h"
#include "twf/fs/Fs.h"

bool DataBinLoader::Load(const std::string& path) {
    twf::FileStream file;
    if (!file.open(path.c_str(), twf::FILE_MODE_READ | twf::FS_LOCATION_BUNDLE)) return false;
    size_ = static_cast<size_t>(file.getSize());
    return true;
}
