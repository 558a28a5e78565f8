#include "sampledata/DataFile.h"

#include "core/cipher/EncipheredText.h"

#include <filesystem>
#include <fstream>

namespace sampledata {

bool WriteEncipheredFile(const std::string& path, const std::string& text, const CipherKey& key,
                         std::string& error) {
    const std::filesystem::path target(path);
    std::error_code code;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), code);
    const std::vector<uint8_t> bytes = EncipherText(text, key);
    std::ofstream file(target, std::ios::binary | std::ios::trunc);
    if (file) file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!file) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

} // namespace sampledata
