#include "lumora/archive/UnZipReader.h"

#include "twf/fs/Fs.h"

namespace lumora {
namespace io {

CUnZipReader::CUnZipReader(const char* basePath, bool ignoreCase, bool ignorePaths)
    : CZipReader(ignoreCase, ignorePaths), basePath_(basePath ? basePath : "") {
    if (basePath_.empty() || (basePath_.back() != '/' && basePath_.back() != '\\')) basePath_ += '/';
}

int CUnZipReader::findFile(const char* name) const {
    const twf::Fs* fs = twf::Fs::get();
    return name && fs && fs->existsInBundle((basePath_ + name).c_str()) ? 1 : -1;
}

ReadFilePtr CUnZipReader::openFile(const char* name) {
    if (findFile(name) < 0) return nullptr;
    auto* file = new CUnzipReadFile(basePath_ + name, name);
    ReadFilePtr counted(file);
    return file->isOpen() ? counted : nullptr;
}

CUnzipReadFile::CUnzipReadFile(const std::string& fullName, const char* name)
    : CTwfReadFile(fullName.c_str()), askedName_(name) {}

} // namespace io
} // namespace lumora
