#include "support/TempDir.h"

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

const char kTempDirHoldingVariable[] = "ISLANDTEST_CHILD_TMP";

namespace {

// Waits on its standard input for the end of the pipe, then removes the folder it is given.
constexpr char kShell[] = "/bin/sh";
constexpr char kRemoverScript[] = "cat; exec rm -rf -- \"$1\"";
constexpr char kRemoverName[] = "islandtest-remover";
constexpr int kFirstUnusedDescriptor = 3;
constexpr int kCannotStart = 127;

std::string MakeFolderIn(const std::filesystem::path& parent) {
    std::string pattern = (parent / "islandtest-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// A process killed at its test's timeout, or one that crashes or leaves through _exit, runs no
// destructor. A detached shell removes the folder once the pipe's writing end closes: this process
// and its forks hold it (exec closes it), so it closes however the last of them ends. The remover
// leaves the session and its parent, so that killing the test's process tree leaves it running.
void RemoveWhenTheProcessEnds(const std::string& folder) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return; // the destructor still removes it on a normal exit
    const char* const arguments[] = {kShell, "-c", kRemoverScript, kRemoverName, folder.c_str(), nullptr};
    const pid_t child = fork();
    if (child == 0) {
        // Only calls that are safe after forking a process with threads, up to the new program.
        setsid();
        if (fork() != 0) _exit(0);
        const int nowhere = open("/dev/null", O_RDWR);
        dup2(ends[0], STDIN_FILENO);
        dup2(nowhere, STDOUT_FILENO);
        dup2(nowhere, STDERR_FILENO);
        close_range(kFirstUnusedDescriptor, ~0U, 0);
        execv(kShell, const_cast<char* const*>(arguments));
        _exit(kCannotStart);
    }
    close(ends[0]);
    if (child < 0) {
        close(ends[1]);
        return;
    }
    waitpid(child, nullptr, 0);
    // The writing end stays open for the rest of the process.
}

// Every folder of a process lives in its holding folder. A death test run in "threadsafe" style
// starts the test binary again: the first process passes its holding folder down in the environment
// and children make theirs inside, so that it goes with the test that started them.
class HoldingFolder {
public:
    HoldingFolder() {
        const char* inherited = std::getenv(kTempDirHoldingVariable);
        if (inherited && std::filesystem::is_directory(inherited)) {
            path_ = inherited;
            return;
        }
        path_ = MakeFolderIn(std::filesystem::temp_directory_path());
        owner_ = getpid();
        RemoveWhenTheProcessEnds(path_);
        setenv(kTempDirHoldingVariable, path_.c_str(), 1);
    }
    ~HoldingFolder() {
        // A forked death-test child runs this too: only the process that made the folder removes it.
        if (owner_ != getpid()) return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    HoldingFolder(const HoldingFolder&) = delete;
    HoldingFolder& operator=(const HoldingFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
    pid_t owner_ = 0;
};

const HoldingFolder& TheHoldingFolder() {
    static const HoldingFolder folder;
    return folder;
}

} // namespace

TempDir::TempDir() : path_(MakeFolderIn(TheHoldingFolder().path())) {}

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
