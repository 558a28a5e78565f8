#pragma once

#include "lumora/io/IReadFile.h"

#include <string>

namespace lumora {
namespace io {

// A window of another read file: size bytes from the parent's position at construction. Targets before
// the window are refused, so a window never reads its neighbour's bytes.
class CLimitReadFile : public IReadFile {
public:
    // With ownHandle the window reads through its own reopened copy of the parent, so it does not move
    // the parent and stays valid without it. A null full path becomes the parent's, "/" and the name.
    CLimitReadFile(const ReadFilePtr& parent, int32_t size, const char* name, const char* fullPath,
                   bool ownHandle);

    int32_t read(void* buffer, int32_t count) override;
    bool readAsync(void* buffer, int32_t count, AsyncCallback callback, void* userData) override;
    bool readAsyncAt(void* buffer, int32_t count, int32_t offset, AsyncCallback callback,
                     void* userData) override;
    bool seek(int32_t position, bool relative = false) override;
    ReadFilePtr reopen(bool keepPosition) override;
    int32_t getSize() const override { return end_ - start_; }
    int32_t getPos() const override { return position_ - start_; }
    const char* getFileName() const override { return name_.c_str(); }
    void setFileName(const char* name) override { name_ = name ? name : ""; }
    const char* getFullPath() const override { return fullPath_.c_str(); }

private:
    struct Window {
        int32_t start;
        int32_t end;
    };
    CLimitReadFile(const ReadFilePtr& parent, Window window, const std::string& name,
                   const std::string& fullPath);

    std::string name_;
    std::string fullPath_;
    int32_t start_;
    int32_t end_;
    ReadFilePtr parent_;
    int32_t position_; // absolute in the parent
};

ReadFilePtr createLimitReadFile(const ReadFilePtr& parent, int32_t size, const char* name);

} // namespace io
} // namespace lumora
