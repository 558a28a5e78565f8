#include "core/files/EngineFiles.h"

#include "lumora/io/IFileSystem.h"
#include "lumora/io/IReadFile.h"
#include "twf/app/App.h"

lumora::io::IFileSystem* GetEngineFileSystem() {
    // The cast gives null both without an application and for one that is no host, so one check
    // covers both.
    auto* host = dynamic_cast<EngineFileSystemHost*>(twf::App::getInstance());
    return host ? host->GetEngineFiles() : nullptr;
}

bool ReadEngineFile(const std::string& path, std::vector<uint8_t>& bytes) {
    lumora::io::IFileSystem* files = GetEngineFileSystem();
    lumora::io::ReadFilePtr file = files ? files->createAndOpenFile(path.c_str()) : nullptr;
    if (!file) return false;
    const int32_t size = file->getSize();
    if (size < 0) return false;
    // The buffer is resized before the read, so after a short read the caller gets false and a
    // changed buffer.
    bytes.resize(static_cast<size_t>(size));
    return size == 0 || file->read(bytes.data(), size) == size;
}
