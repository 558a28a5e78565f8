#pragma once

#include "lumora/io/IWriteFile.h"

#include "twf/fs/FileStream.h"

#include <string>

namespace lumora {
namespace io {

// A write file over the framework's file stream: appending, or writing the file anew.
class CTwfWriteFile : public IWriteFile {
public:
    // A name that does not open is logged ("Cannot open file %s").
    CTwfWriteFile(const char* name, bool append);

    bool isOpen() const { return opened_; }

    int32_t write(const void* buffer, int32_t count) override;
    void flush() override {}
    bool seek(int32_t position, bool relative = false) override;
    int32_t getPos() const override { return stream_.tell(); }
    const char* getFileName() const override { return name_.c_str(); }
    const char* getFullPath() const override { return stream_.getPath(); }

private:
    std::string name_;
    twf::FileStream stream_;
    bool opened_ = false;
};

// A write file that keeps the framework's dynamic checksum of the file up to date, so the file passes
// the checksum test when it is read again.
class CTwfChecksumWriteFile : public CTwfWriteFile {
public:
    CTwfChecksumWriteFile(const char* name, bool append);

    int32_t write(const void* buffer, int32_t count) override;
};

// The files only when they opened, else null.
WriteFilePtr createWriteFile(const char* name, bool append);
WriteFilePtr createChecksumWriteFile(const char* name, bool append);

} // namespace io
} // namespace lumora
