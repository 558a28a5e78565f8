#include "support/TempDir.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <sys/types.h>
#include <unistd.h>

namespace testsupport {

namespace {

// A death test run in "threadsafe" style starts the test binary again and the child usually ends
// with exit(), so its folders never see their destructor. The first process makes one holding
// folder, passes it down in the environment and removes it at exit: children make theirs inside.
constexpr const char* kHoldingFolderVariable = "ISLANDTEST_CHILD_TMP";

std::string MakeFolderIn(const std::filesystem::path& parent) {
    std::string pattern = (parent / "islandtest-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

class HoldingFolder {
public:
    HoldingFolder() {
        const char* inherited = std::getenv(kHoldingFolderVariable);
        if (inherited && std::filesystem::is_directory(inherited)) {
            path_ = inherited;
            return;
        }
        path_ = MakeFolderIn(std::filesystem::temp_directory_path());
        owner_ = getpid();
        setenv(kHoldingFolderVariable, path_.c_str(), 1);
    }
    ~HoldingFolder() {
        // A forked death-test child runs this too: only the process that made the folder removes it.
        if (owner_ != getpid()) return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    HoldingFolder(const HoldingFolder&) = delete;
    HoldingFolder& operator=(const HoldingFolder&) = delete;

    bool InheritedFromParent() const { return owner_ == 0; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    pid_t owner_ = 0;
};

const HoldingFolder& TheHoldingFolder() {
    static const HoldingFolder folder;
    return folder;
}

// Made before any test runs, so a child started by a death test always finds it.
const HoldingFolder& kMadeAtStart = TheHoldingFolder();

} // namespace

TempDir::TempDir() {
    const HoldingFolder& holding = TheHoldingFolder();
    path_ = MakeFolderIn(holding.InheritedFromParent() ? std::filesystem::path(holding.path())
                                                       : std::filesystem::temp_directory_path());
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
