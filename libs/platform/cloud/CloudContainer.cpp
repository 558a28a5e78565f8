/*
 * Keeps the container's folder name for the process and finds a file's conflicting versions by
 * name alone, with no index beside them. Listing, adding and removing versions all derive the same
 * hidden folder and the same "<name>." prefix from the path, so these must change together. The
 * path need not lie in the container's folder, as nothing here compares the two.
 */
#include "platform/cloud/CloudContainer.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string& containerFolder() {
    static std::string folder;
    return folder;
}

// Conflicting versions live in a hidden folder beside the file: ".versions/<name>.<n>".
fs::path versionsFolder(const std::string& path) {
    return fs::path(path).parent_path() / ".versions";
}

// "<name>.<n>" with n all digits: another file's name may start with "<name>." too.
bool isVersionOf(const std::string& versionName, const std::string& prefix) {
    // With the prefix "save.dat.", "save.dat.12" is a version; "save.dat.bak" fails the digit
    // test, and a bare "save.dat." fails the size test.
    if (versionName.size() <= prefix.size() || versionName.compare(0, prefix.size(), prefix) != 0)
        return false;
    return versionName.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}

} // namespace

void setCloudContainerFolder(const std::string& folder) {
    containerFolder() = folder;
}

std::string cloudContainerFolder() {
    return containerFolder();
}

bool currentVersionDate(const std::string& path, std::time_t& modified) {
    struct stat info {};
    // A missing path or a folder gives false and leaves `modified` as the caller had it.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    modified = info.st_mtime;
    return true;
}

std::vector<std::string> otherVersions(const std::string& path) {
    std::vector<std::string> versions;
    std::error_code error;
    const std::string prefix = fs::path(path).filename().string() + ".";
    // With the error code passed in, a versions folder that does not exist gives an empty list and
    // not an exception.
    for (const auto& entry : fs::directory_iterator(versionsFolder(path), error)) {
        const std::string name = entry.path().filename().string();
        if (isVersionOf(name, prefix)) versions.push_back(entry.path().string());
    }
    return versions;
}

void addConflictVersion(const std::string& path, const std::string& bytes) {
    std::error_code error;
    fs::create_directories(versionsFolder(path), error);
    const size_t number = otherVersions(path).size() + 1;
    std::ofstream(versionsFolder(path) / (fs::path(path).filename().string() + "." + std::to_string(number)),
                  std::ios::binary)
        << bytes;
}

bool removeOtherVersions(const std::string& path) {
    bool removedAll = true;
    for (const std::string& version : otherVersions(path)) {
        std::error_code error;
        // The removal stands before the && so that it still runs after an earlier one failed; the
        // other way round, the first failure would keep all later versions.
        removedAll = fs::remove(version, error) && removedAll;
    }
    return removedAll;
}

} // namespace platform
