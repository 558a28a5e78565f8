/*
 * Compares the free space of the library folder's file system with a configured minimum.
 */
#include "engine/ui/DiskSpace.h"

#include "core/constants/ConstantsTable.h"
#include "twf/fs/Fs.h"

#include <string>
#include <sys/statvfs.h>

int64_t GetFreeMegabytes(const char* path) {
    struct statvfs info {};
    if (statvfs(path, &info) != 0) return -1;
    // f_bavail counts the blocks open to ordinary processes, in units of f_frsize. Both are
    // widened before multiplying so that large disks do not overflow 32 bits.
    return static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize) / (1024 * 1024);
}

bool HasEnoughDiskSpace() {
    const twf::Fs* fs = twf::Fs::get();
    const std::string library = fs ? std::string(fs->getDocumentsPath()) + "../Library/" : "../Library/";
    int64_t free = GetFreeMegabytes(library.c_str());
    if (free < 0) free = GetFreeMegabytes("."); // no library folder yet: the bundle's file system
    // When both queries fail, free is still -1 and falls short of any minimum from 0 up.
    return free >= ConstantsTable::GetInstance().Get(ConstantId::FreeDiskSpaceMB).GetInt();
}
