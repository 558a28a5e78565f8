#pragma once

#include "lumora/archive/ZipReader.h"
#include "lumora/io/TwfReadFile.h"

#include <string>

namespace lumora {
namespace io {

// An archive unpacked into a directory of the application bundle: no table, files open by path. Names
// are taken exactly as given (no case folding, no path stripping).
class CUnZipReader : public CZipReader {
public:
    // The base path gets a trailing '/' unless it ends in '/' or '\\'; an empty one becomes "/".
    CUnZipReader(const char* basePath, bool ignoreCase, bool ignorePaths);

    ReadFilePtr openFile(const char* name) override;
    // 1 when base path + name exists in the bundle, else -1.
    int findFile(const char* name) const override;
    const std::string& getBasePath() const { return basePath_; }

private:
    std::string basePath_;
};

// A framework read file opened on base path + name that answers the name as asked for.
class CUnzipReadFile : public CTwfReadFile {
public:
    CUnzipReadFile(const std::string& fullName, const char* name);

    const char* getFileName() const override { return askedName_.c_str(); }

private:
    std::string askedName_;
};

} // namespace io
} // namespace lumora
