#pragma once

#include "support/FsSandbox.h"

#include <filesystem>
#include <string>

namespace fuzzsupport {

// The sandbox that the targets of file readers write their input into: the framework's file system
// for the whole run, made on first use and removed with everything in it at exit.
inline testsupport::FsSandbox& sandbox() {
    static testsupport::FsSandbox instance;
    return instance;
}

// Writes the bytes as a file of the sandbox's bundle and answers its full path.
inline std::string bundleFile(const std::string& relative, const std::string& bytes) {
    const std::string inBundle = "bundle/" + relative;
    sandbox().makeDirectory(std::filesystem::path(inBundle).parent_path().string());
    sandbox().write(inBundle, bytes);
    return sandbox().file(inBundle);
}

} // namespace fuzzsupport
