#pragma once

#include <string>

namespace testsupport {

// The environment entry through which a test program's children find its holding folder, the
// folder that every TempDir of the process lives in and that goes with the process however it ends.
extern const char kTempDirHoldingVariable[];

// A fresh folder under the system's temporary folder, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // "<path>/Documents/", made on first use: the game reaches its caches and temporary folders
    // through "../" from the documents folder, so they stay inside this folder too.
    std::string documents() const;

private:
    std::string path_;
};

// Restores the working directory when it goes out of scope.
class WorkingDirectoryGuard {
public:
    WorkingDirectoryGuard();
    ~WorkingDirectoryGuard();

private:
    std::string saved_;
};

} // namespace testsupport
