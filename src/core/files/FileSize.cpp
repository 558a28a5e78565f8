#include "core/files/FileSize.h"

#include "core/app/Application.h"
#include "lumora/io/IFileSystem.h"
#include "lumora/io/IReadFile.h"

int32_t GetFileSize(const char* path) {
    Application* application = Application::GetInstance();
    lumora::io::IFileSystem* files = application ? application->GetDeviceWrapper().GetFileSystem() : nullptr;
    if (!files || !path) return 0;
    auto file = files->createAndOpenFile(path);
    return file ? static_cast<int32_t>(file->getSize()) : 0;
}
