#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumora {
namespace io {
class IFileSystem;
}
} // namespace lumora

// What holds the engine device (the application) lends its file system through this.
class EngineFileSystemHost {
public:
    virtual lumora::io::IFileSystem* GetEngineFiles() = 0;

protected:
    ~EngineFileSystemHost() = default;
};

// The application's engine file system (the mounted archives first, then the plain files); null
// before the application has its engine.
lumora::io::IFileSystem* GetEngineFileSystem();

// The whole file as that file system finds it; false without an engine or when it is found nowhere or
// cannot be read whole.
bool ReadEngineFile(const std::string& path, std::vector<uint8_t>& bytes);
