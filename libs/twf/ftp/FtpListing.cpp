#include "twf/ftp/FtpListing.h"

#include <algorithm>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace twf {
namespace {

std::string longLine(const std::string& name, const struct stat& info) {
    std::string mode = S_ISDIR(info.st_mode) ? "d" : "-";
    const char letters[] = "rwx";
    for (int bit = 8; bit >= 0; --bit)
        mode += (info.st_mode & (1u << bit)) ? letters[(8 - bit) % 3] : '-';
    char date[32] = "Jan 01 00:00";
    tm parts{};
    if (gmtime_r(&info.st_mtime, &parts)) strftime(date, sizeof(date), "%b %d %H:%M", &parts);
    return mode + " 1 owner group " + std::to_string(static_cast<long long>(info.st_size)) + " " + date +
           " " + name + "\r\n";
}

std::string lastName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool folderNames(const std::string& disk, bool withDotFiles, std::vector<std::string>* names) {
    DIR* folder = opendir(disk.c_str());
    if (!folder) return false;
    while (dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (name[0] == '.' && !withDotFiles) continue;
        names->push_back(name);
    }
    closedir(folder);
    std::sort(names->begin(), names->end());
    return true;
}

} // namespace

bool makeListing(const std::string& disk, bool namesOnly, bool withDotFiles, std::string* text) {
    struct stat info {};
    if (stat(disk.c_str(), &info) != 0) return false;
    if (!S_ISDIR(info.st_mode)) {
        *text = namesOnly ? lastName(disk) + "\r\n" : longLine(lastName(disk), info);
        return true;
    }
    std::vector<std::string> names;
    if (!folderNames(disk, withDotFiles, &names)) return false;
    text->clear();
    for (const std::string& name : names) {
        struct stat entry {};
        if (namesOnly) {
            *text += name + "\r\n";
        } else if (lstat((disk + "/" + name).c_str(), &entry) == 0) {
            *text += longLine(name, entry);
        }
    }
    return true;
}

} // namespace twf
