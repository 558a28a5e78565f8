#include "lumora/io/TwfWriteFile.h"

#include "lumora/core/Printer.h"

#include "twf/fs/FileChecksums.h"

namespace lumora {
namespace io {
namespace {

constexpr uint32_t kVerifyFlag = 0x8000;
constexpr uint32_t kAppendFlags = 6;   // write, stay at the end
constexpr uint32_t kRewriteFlags = 26; // write, truncate, create

template <class File> WriteFilePtr openedOrNull(File* file) {
    WriteFilePtr counted(file);
    return file->isOpen() ? counted : nullptr;
}

} // namespace

CTwfWriteFile::CTwfWriteFile(const char* name, bool append) : name_(name ? name : "") {
    if (name_.empty()) return;
    // Only content that is kept is checked: a file written anew is truncated first, and checking it would
    // refuse every listed file whose checksum is not that of an empty file.
    opened_ = stream_.open(name_.c_str(), append ? kAppendFlags | kVerifyFlag : kRewriteFlags);
    if (!opened_) os::Printer::logf(ELL_ERROR, "Cannot open file %s", name_.c_str());
}

int32_t CTwfWriteFile::write(const void* buffer, int32_t count) {
    return opened_ ? stream_.write(buffer, count) : 0;
}

bool CTwfWriteFile::seek(int32_t position, bool relative) {
    if (!opened_) return false;
    stream_.seek(position, relative ? 1 : 0);
    return true;
}

CTwfChecksumWriteFile::CTwfChecksumWriteFile(const char* name, bool append) : CTwfWriteFile(name, append) {
    // A file written anew starts its checksum again; files the framework does not list are ignored.
    if (!append) twf::FileChecksums::instance().setExpected(getFileName(), 0, true);
}

int32_t CTwfChecksumWriteFile::write(const void* buffer, int32_t count) {
    const int32_t written = CTwfWriteFile::write(buffer, count);
    if (written > 0)
        twf::FileChecksums::instance().update(getFileName(), buffer, static_cast<size_t>(written));
    return written;
}

WriteFilePtr createWriteFile(const char* name, bool append) {
    return openedOrNull(new CTwfWriteFile(name, append));
}

WriteFilePtr createChecksumWriteFile(const char* name, bool append) {
    return openedOrNull(new CTwfChecksumWriteFile(name, append));
}

} // namespace io
} // namespace lumora
