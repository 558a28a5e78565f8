/*
 * Lists a directory one entry at a time over opendir and readdir. open() resolves the path, starts
 * the listing and moves to the first entry through next(), which pulls entries until one passes
 * the filter bits. A false result means either the end or a failure, and errorCode() tells them
 * apart.
 */
#include "twf/fs/DirIterator.h"

#include "twf/fs/Fs.h"

#include <cstring>
#include <sys/stat.h>

namespace twf {

bool DirIterator::open(const char* path, uint32_t flags) {
    close();
    error_ = ERROR_NONE;
    flags_ = Fs::resolve(path, flags, directoryPath_);
    directory_ = directoryPath_[0] ? opendir(directoryPath_) : nullptr;
    if (!directory_) {
        error_ = ERROR_CANNOT_OPEN;
        return false;
    }
    return next();
}

bool DirIterator::next() {
    while (readEntry())
        if (passes()) return true;
    return false;
}

void DirIterator::close() {
    if (directory_) closedir(directory_);
    directory_ = nullptr;
}

bool DirIterator::passes() const {
    if (std::strcmp(entry_.name, ".") == 0 || std::strcmp(entry_.name, "..") == 0) return false;
    // With DIR_LIST_FILES alone, a directory gives 0x80 & 0x100 = 0 and is skipped.
    return (flags_ & (entry_.isDirectory ? DIR_LIST_DIRECTORIES : DIR_LIST_FILES)) != 0;
}

bool DirIterator::readEntry() {
    if (!directory_) return false;
    const dirent* platformEntry = readdir(directory_);
    if (!platformEntry) return false;
    const size_t nameLength = std::strlen(platformEntry->d_name);
    // An entry that does not fit ends the listing instead of being cut or skipped. The longest
    // name that fits beside its terminator has 63 characters.
    if (nameLength >= kMaxName || std::strlen(directoryPath_) + nameLength >= kMaxPath ||
        !joinPath(entry_.path, sizeof(entry_.path), {directoryPath_, platformEntry->d_name})) {
        error_ = ERROR_TOO_LONG;
        return false;
    }
    std::memcpy(entry_.name, platformEntry->d_name, nameLength + 1);
    struct stat info {};
    // stat follows links, so a link to a directory counts as a directory. When it fails, the entry
    // is treated as a file with zero size and times.
    const bool known = stat(entry_.path, &info) == 0;
    entry_.isDirectory = known && S_ISDIR(info.st_mode);
    entry_.size = known ? static_cast<int64_t>(info.st_size) : 0;
    entry_.modificationTime = known ? static_cast<int64_t>(info.st_mtime) : 0;
    entry_.accessTime = known ? static_cast<int64_t>(info.st_atime) : 0;
    return true;
}

} // namespace twf
