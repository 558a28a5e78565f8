#pragma once

#include "support/TempDir.h"
#include "twf/core/Globals.h"
#include "twf/fs/Fs.h"

#include <string>

namespace testsupport {

// A file system of its own under a temporary root: the bundle is root/bundle/, Documents
// root/Documents/ (both made). It is the framework globals' file system, so streams and listings
// resolve against it.
class FsSandbox {
public:
    FsSandbox();

    // A path below the root.
    std::string file(const std::string& relative) const { return root_.file(relative); }
    const std::string& root() const { return root_.path(); }
    void write(const std::string& relative, const std::string& contents) const;
    std::string read(const std::string& relative) const;
    void makeDirectory(const std::string& relative) const;
    twf::Fs& fs() { return fs_; }

private:
    TempDir root_;
    twf::Globals& globals_;
    twf::Fs fs_;
};

} // namespace testsupport
