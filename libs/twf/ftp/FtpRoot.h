#pragma once

#include <string>

namespace twf {

// The served folder: turns client paths into paths on disk that never leave it.
class FtpRoot {
public:
    explicit FtpRoot(const std::string& folder);

    bool valid() const { return !real_.empty(); }

    // The client-visible path ("/"-based) of `argument` seen from `cwd`; false when ".." would climb
    // above the root.
    static bool normalize(const std::string& cwd, const std::string& argument, std::string* visible);

    // The path on disk of a client-visible path; false when it does not exist (and `mayBeNew` is not
    // set) or when links lead it, or the folder it would be made in, out of the root.
    bool toDisk(const std::string& visible, bool mayBeNew, std::string* disk) const;

private:
    bool inside(const std::string& path) const;

    std::string real_;
};

} // namespace twf
