#include "core/files/DocumentFiles.h"

#include "twf/fs/FileStream.h"
#include "twf/fs/Fs.h"

#include <cstdint>
#include <cstring>

void CreateDocumentDirectories(const char* path) {
    twf::Fs* fs = twf::Fs::get();
    if (!fs || !path || std::strlen(path) >= twf::kMaxPath) return;
    char prefix[twf::kMaxPath];
    for (const char* slash = std::strchr(path, '/'); slash; slash = std::strchr(slash + 1, '/')) {
        const size_t length = static_cast<size_t>(slash - path) + 1;
        std::memcpy(prefix, path, length);
        prefix[length] = '\0';
        fs->makeDirectory(prefix, twf::FS_LOCATION_DOCUMENTS);
    }
}

bool WriteDocumentFile(const void* data, size_t size, const char* path) {
    CreateDocumentDirectories(path);
    twf::FileStream file(path, twf::FS_LOCATION_DOCUMENTS | twf::FILE_MODE_WRITE | twf::FILE_MODE_TRUNCATE |
                                   twf::FILE_MODE_CREATE);
    if (!file.isOpened() || size > INT32_MAX) return false;
    return file.write(data, static_cast<int32_t>(size)) == static_cast<int32_t>(size);
}
