/*
 * Finds a data file's path by opening it through a FileStream, so the same search applies as for
 * other streams, then copies out the path that stream settled on.
 */
#include "twf/fs/DataFilePath.h"

#include "twf/fs/FileStream.h"
#include "twf/fs/Fs.h"

#include <cstring>

namespace {

constexpr uint32_t kReadLocation = twf::FS_LOCATION_BUNDLE | twf::FILE_MODE_READ;   // 2049
constexpr uint32_t kWriteLocation = twf::FS_LOCATION_BUNDLE | twf::FILE_MODE_WRITE; // 2050

} // namespace

char* GetDataFilePath(const char* name, int flag, char* buffer, size_t bufferSize) {
    if (!buffer || bufferSize == 0) return buffer;
    buffer[0] = '\0';
    // Write mode without the create and truncate bits neither makes a missing file nor empties an
    // existing one.
    twf::FileStream stream(name, flag == 0 ? kReadLocation : kWriteLocation);
    const char* path = stream.getPath();
    const size_t length = std::strlen(path);
    if (length < bufferSize) std::memcpy(buffer, path, length + 1);
    stream.close();
    return buffer;
}
