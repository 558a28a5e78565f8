#include "core/files/DocumentFiles.h"

#include "twf/fs/Fs.h"

#include <cstdio>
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
    if (!path) return false;
    CreateDocumentDirectories(path);
    char full[twf::kMaxPath];
    twf::Fs::resolve(path, twf::FS_LOCATION_DOCUMENTS, full);
    if (!full[0]) return false;
    std::FILE* file = std::fopen(full, "wb");
    if (!file) return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    // What is still buffered reaches the disk at the close: a full disk shows there.
    const bool closed = std::fclose(file) == 0;
    if (written && closed) return true;
    std::remove(full); // a cut file would pass for the whole one
    return false;
}
