/*
 * Opens the file just to ask its size; a result of 0 may also mean an empty file.
 */
#include "core/files/FileSize.h"

#include "core/files/EngineFiles.h"
#include "lumora/io/IFileSystem.h"
#include "lumora/io/IReadFile.h"

int32_t GetFileSize(const char* path) {
    lumora::io::IFileSystem* files = GetEngineFileSystem();
    if (!files || !path) return 0;
    auto file = files->createAndOpenFile(path);
    return file ? static_cast<int32_t>(file->getSize()) : 0;
}
