#include "twf/ftp/FtpRoot.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <vector>

namespace twf {
namespace {

std::string realPath(const std::string& path) {
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved)) return {};
    return resolved;
}

std::string parentOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace

FtpRoot::FtpRoot(const std::string& folder) : real_(realPath(folder)) {}

bool FtpRoot::normalize(const std::string& cwd, const std::string& argument, std::string* visible) {
    const std::string joined = !argument.empty() && argument[0] == '/' ? argument : cwd + "/" + argument;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= joined.size()) {
        size_t end = joined.find('/', start);
        if (end == std::string::npos) end = joined.size();
        const std::string part = joined.substr(start, end - start);
        if (part == "..") {
            if (parts.empty()) return false;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    visible->clear();
    for (const std::string& part : parts)
        *visible += "/" + part;
    if (visible->empty()) *visible = "/";
    return true;
}

bool FtpRoot::inside(const std::string& path) const {
    if (path.empty()) return false;
    return path == real_ || (path.compare(0, real_.size(), real_) == 0 && path[real_.size()] == '/');
}

bool FtpRoot::toDisk(const std::string& visible, bool mayBeNew, std::string* disk) const {
    if (!valid()) return false;
    const std::string candidate = visible == "/" ? real_ : real_ + visible;
    struct stat info {};
    if (lstat(candidate.c_str(), &info) == 0) {
        // Existing entries (links included) must resolve inside the root.
        if (!inside(realPath(candidate))) return false;
    } else if (!mayBeNew || !inside(realPath(parentOf(candidate)))) {
        return false;
    }
    *disk = candidate;
    return true;
}

} // namespace twf
