#include "support/TempDir.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace testsupport {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "islandtest-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::documents() const {
    const std::string folder = path_ + "/Documents/";
    std::filesystem::create_directories(folder);
    return folder;
}

WorkingDirectoryGuard::WorkingDirectoryGuard() {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof(buffer))) saved_ = buffer;
}

WorkingDirectoryGuard::~WorkingDirectoryGuard() {
    if (!saved_.empty() && chdir(saved_.c_str()) != 0) std::abort();
}

} // namespace testsupport
