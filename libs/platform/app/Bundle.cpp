/*
 * Finds the application's bundle folder from the launch options or, failing that, from the running
 * program's own location, and gives the fixed bundle identifier.
 */
#include "platform/app/Bundle.h"

#include "platform/app/LaunchOptions.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace platform {

const char* mainBundleIdentifier() {
    return "com.fablemoor.islands";
}

std::string mainBundlePath() {
    std::string path = launchOptions().bundlePath;
    if (path.empty()) {
        char executable[PATH_MAX];
        const ssize_t length = readlink("/proc/self/exe", executable, sizeof(executable) - 1);
        if (length <= 0) return {};
        // readlink writes no terminating zero, so one byte of the buffer is held back for it.
        executable[length] = '\0';
        std::string folder(executable);
        folder.erase(folder.find_last_of('/'));
        path = folder + "/../bundle";
    }
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved)) return {};
    return resolved;
}

} // namespace platform
