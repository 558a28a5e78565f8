/*
 * Keeps a map from file names to expected CRC-32 values and checks data against it. load() fills
 * the map from a text list, setExpected() and update() change entries already there, and verify()
 * compares a whole block with the stored value. The map has no lock of its own.
 */
#include "twf/fs/FileChecksums.h"

#include "twf/fs/FileStream.h"
#include "twf/fs/Fs.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>
#include <vector>
#include <zlib.h>

namespace twf {
namespace {

// A signed decimal 32-bit number, the bit pattern of a CRC.
bool parseCrc(const std::string& text, uint32_t& crc) {
    // "-1" gives 0xFFFFFFFF, while the unsigned form 4294967295 is out of range and refused, as
    // are trailing characters.
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0' || value < INT32_MIN || value > INT32_MAX)
        return false;
    crc = static_cast<uint32_t>(static_cast<int32_t>(value));
    return true;
}

} // namespace

FileChecksums& FileChecksums::instance() {
    static FileChecksums checksums;
    return checksums;
}

uint32_t FileChecksums::crc32(uint32_t crc, const void* data, size_t length) {
    const auto* bytes = static_cast<const Bytef*>(data);
    while (length > 0) {
        // zlib takes the length as an unsigned int, so a longer block goes in pieces, each
        // continuing the CRC of the one before.
        const uInt chunk = length > UINT_MAX ? UINT_MAX : static_cast<uInt>(length);
        crc = static_cast<uint32_t>(::crc32(crc, bytes, chunk));
        bytes += chunk;
        length -= chunk;
    }
    return crc;
}

bool FileChecksums::load(const char* listPath, bool dynamic) {
    FileStream list(listPath, FS_LOCATION_BUNDLE | FILE_MODE_READ);
    if (!list.isOpened() || !list.canRead()) return false;
    std::vector<char> text(static_cast<size_t>(list.getSize()));
    const int32_t count = text.empty() ? 0 : list.read(text.data(), static_cast<int32_t>(text.size()));
    std::istringstream tokens(std::string(text.data(), count > 0 ? static_cast<size_t>(count) : 0));
    std::string name;
    while (tokens >> name) {
        uint32_t crc = 0;
        if (dynamic) {
            std::string value;
            // A missing or malformed number ends the reading; entries added before it stay, and
            // load() still returns true.
            if (!(tokens >> value) || !parseCrc(value, crc)) break;
        }
        // Names from a list without numbers start with CRC 0 until setExpected() gives them
        // another.
        add(name, crc, dynamic);
    }
    return true;
}

bool FileChecksums::isListed(const std::string& name) const {
    return entries_.count(name) != 0;
}

void FileChecksums::add(const std::string& name, uint32_t crc, bool dynamic) {
    entries_.emplace(name, Entry{crc, dynamic});
}

void FileChecksums::setExpected(const std::string& name, uint32_t crc, bool dynamic) {
    auto it = entries_.find(name);
    if (it != entries_.end()) it->second = Entry{crc, dynamic};
}

void FileChecksums::update(const std::string& name, const void* data, size_t length) {
    auto it = entries_.find(name);
    // A CRC-32 can be continued: that of "ab" equals that of "b" started from the CRC of "a".
    // Blocks must therefore arrive in file order, without gaps or repeats.
    if (it != entries_.end() && it->second.dynamic) it->second.crc = crc32(it->second.crc, data, length);
}

bool FileChecksums::verify(const std::string& name, const void* data, size_t length) const {
    auto it = entries_.find(name);
    return it == entries_.end() || it->second.crc == crc32(0, data, length);
}

uint32_t FileChecksums::expected(const std::string& name) const {
    auto it = entries_.find(name);
    // 0 can also be a listed value, so isListed() is needed to tell the two cases apart.
    return it == entries_.end() ? 0 : it->second.crc;
}

void FileChecksums::clear() {
    entries_.clear();
}

} // namespace twf
