/*
 * Sets up a bundle and a Documents folder under a temporary root, and writes and reads files below
 * it by relative path.
 */
#include "support/FsSandbox.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace testsupport {

FsSandbox::FsSandbox() : globals_(twf::Globals::create(0, nullptr)) {
    makeDirectory("bundle");
    makeDirectory("Documents");
    fs_.setBundlePath(file("bundle/").c_str());
    fs_.setDocumentsPath(file("Documents/").c_str());
}

void FsSandbox::write(const std::string& relative, const std::string& contents) const {
    // The stream creates no folders, so the parent must exist already; the temporary closes the
    // file before the call returns.
    std::ofstream(file(relative), std::ios::binary) << contents;
}

std::string FsSandbox::read(const std::string& relative) const {
    std::ifstream in(file(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void FsSandbox::makeDirectory(const std::string& relative) const {
    std::filesystem::create_directories(file(relative));
}

} // namespace testsupport
