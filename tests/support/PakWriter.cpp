#include "support/PakWriter.h"

#include "support/ByteWriter.h"

namespace testsupport {
namespace {

constexpr size_t kNameBytes = 56;
constexpr uint32_t kHeaderBytes = 12;

} // namespace

void PakWriter::add(const std::string& name, const std::string& content) {
    Entry entry;
    entry.name = name;
    entry.content = content;
    entries_.push_back(entry);
}

void PakWriter::addEntry(const std::string& name, uint32_t offset, uint32_t length) {
    Entry entry;
    entry.name = name;
    entry.explicitPlace = true;
    entry.offset = offset;
    entry.length = length;
    entries_.push_back(entry);
}

std::string PakWriter::finish(const Header& header) const {
    std::string contents;
    std::string directory;
    ByteWriter entryOut(directory);
    for (const Entry& entry : entries_) {
        std::string name = entry.name.substr(0, kNameBytes);
        name.resize(kNameBytes, '\0');
        entryOut.bytes(name);
        if (entry.explicitPlace) {
            entryOut.u32(entry.offset);
            entryOut.u32(entry.length);
        } else {
            entryOut.u32(kHeaderBytes + static_cast<uint32_t>(contents.size()));
            entryOut.u32(static_cast<uint32_t>(entry.content.size()));
            contents += entry.content;
        }
    }
    std::string archive = (header.tag + std::string(4, '\0')).substr(0, 4);
    ByteWriter out(archive);
    out.u32(header.overrideDirectoryOffset ? header.directoryOffset
                                           : kHeaderBytes + static_cast<uint32_t>(contents.size()));
    out.u32(header.overrideDirectoryLength ? header.directoryLength
                                           : static_cast<uint32_t>(directory.size()));
    out.bytes(contents);
    out.bytes(directory);
    return archive;
}

} // namespace testsupport
