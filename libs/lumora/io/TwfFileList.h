#pragma once

#include "lumora/io/IFileSystem.h"

#include <string>
#include <vector>

namespace lumora {
namespace io {

// A listing of one directory of the application's files, hidden entries included.
class CTwfFileList : public IFileList {
public:
    struct SFileEntry {
        std::string name;
        std::string fullName;
        bool isDirectory = false;

        // Directories first, then by name ignoring case.
        bool operator<(const SFileEntry& other) const;
    };

    explicit CTwfFileList(const char* path);

    uint32_t getFileCount() const override { return static_cast<uint32_t>(files_.size()); }
    const char* getFileName(uint32_t index) const override;
    const char* getFullFileName(uint32_t index) const override;
    bool isDirectory(uint32_t index) const override;

private:
    std::vector<SFileEntry> files_;
};

} // namespace io
} // namespace lumora
