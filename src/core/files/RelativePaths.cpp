/*
 * Checks a name in two ways: by its text alone, and by asking the disk about each step of the
 * path.
 */
#include "core/files/RelativePaths.h"

#include <sys/stat.h>

const char* RelativePathRefusal(const std::string& name) {
    if (name.empty()) return "an empty name";
    if (name[0] == '/') return "an absolute path";
    if (name.find('\\') != std::string::npos) return "a backslash";
    if (name.find('\0') != std::string::npos) return "a zero byte";
    size_t start = 0;
    // The bound includes the size so that a trailing slash is caught: for "a/" the second round
    // starts at 2, finds an empty part and refuses the name.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return "a folder named \"\", \".\" or \"..\"";
        start = end + 1;
    }
    return nullptr;
}

bool ReachedThroughLink(const std::string& folder, const std::string& name) {
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    for (size_t start = 0; start < name.size();) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        path.append(name, start, end - start);
        struct stat info {};
        // lstat reports on the link itself, where stat would follow it. For "data" and "a/b" it
        // looks at "data/a", then "data/a/b", but not at "data".
        if (lstat(path.c_str(), &info) != 0) return false;
        if (S_ISLNK(info.st_mode)) return true;
        path += '/';
        start = end + 1;
    }
    return false;
}
