#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Writes pak archives in memory: a 12-byte header (tag, directory offset, directory length), the file
// contents, then the directory of 64-byte entries (56-byte zero-padded name, offset, length). Header
// fields and directory entries can be overridden to make damaged archives.
class PakWriter {
public:
    struct Header {
        std::string tag = "PACK"; // the first four bytes are written
        bool overrideDirectoryOffset = false;
        uint32_t directoryOffset = 0;
        bool overrideDirectoryLength = false;
        uint32_t directoryLength = 0;
    };

    // A file with its content; names longer than 56 bytes are cut.
    void add(const std::string& name, const std::string& content);
    // A directory entry that points wherever the test says, with no content of its own.
    void addEntry(const std::string& name, uint32_t offset, uint32_t length);

    std::string finish(const Header& header) const;
    std::string finish() const { return finish(Header()); }

private:
    struct Entry {
        std::string name;
        std::string content;
        bool explicitPlace = false;
        uint32_t offset = 0;
        uint32_t length = 0;
    };
    std::vector<Entry> entries_;
};

} // namespace testsupport
