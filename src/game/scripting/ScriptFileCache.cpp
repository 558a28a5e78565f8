/*
 * Deciphers script files and keeps each outcome by name. Find takes the name's entry under the
 * map's lock, then fills it under the entry's own lock, so a slow file holds up only the loads of
 * that same name.
 */
#include "game/scripting/ScriptFileCache.h"

#include "core/cipher/CipherKeys.h"
#include "twwebtools/Xxtea.h"

#include <vector>

namespace {

constexpr size_t kWordSize = 4;
constexpr size_t kMinEncipheredSize = 8;
constexpr size_t kTerminatorWindow = 8;

} // namespace

// With 16 bytes the search starts at 8: a zero at 13 gives length 13, while one at 3 is ignored.
// Without a zero in the window the full size counts.
size_t ScriptChunkLength(const char* bytes, size_t size) {
    const size_t windowStart = size > kTerminatorWindow ? size - kTerminatorWindow : 0;
    for (size_t i = windowStart; i < size; ++i)
        if (bytes[i] == '\0') return i;
    return size;
}

std::shared_ptr<ScriptFileCache::Entry> ScriptFileCache::EntryOf(const std::string& name) {
    std::lock_guard<std::mutex> hold(mutex_);
    std::shared_ptr<Entry>& entry = entries_[name];
    if (!entry) entry = std::make_shared<Entry>();
    // The shared pointer keeps the entry alive for its user even if ResetForTest clears the map
    // meanwhile.
    return entry;
}

bool ScriptFileCache::Find(const std::string& name, lumora::io::IReadFile& file, Chunk& chunk,
                           std::string& error) {
    const std::shared_ptr<Entry> entry = EntryOf(name);
    std::lock_guard<std::mutex> hold(entry->mutex);
    if (!entry->done) {
        Decipher(file, *entry);
        // Set after a failure too, so later calls return the kept error without reading the file
        // again.
        entry->done = true;
    }
    // Copying the chunk shares the buffer by reference count; the bytes are not copied.
    chunk = entry->chunk;
    error = entry->error;
    return error.empty();
}

bool ScriptFileCache::Decipher(lumora::io::IReadFile& file, Entry& entry) {
    const int32_t size = file.getSize();
    // The size must be whole 4-byte words and at least two of them: 10 bytes fail, 12 pass.
    if (size < int32_t(kMinEncipheredSize) || size % int32_t(kWordSize) != 0) {
        entry.error = "cannot be deciphered (" + std::to_string(size) + " bytes)";
        return false;
    }
    std::vector<char> enciphered(static_cast<size_t>(size));
    if (file.read(enciphered.data(), size) != size) {
        entry.error = "cannot be read";
        return false;
    }
    boost::shared_ptr<char> plain(new char[size_t(size)], [](char* bytes) { delete[] bytes; });
    if (!twwt::DecryptXXTEA(enciphered.data(), enciphered.size(), plain.get(), size_t(size),
                            ScriptKey().bytes)) {
        entry.error = "cannot be deciphered";
        return false;
    }
    ++deciphered_;
    entry.chunk.length = ScriptChunkLength(plain.get(), size_t(size));
    entry.chunk.buffer = plain;
    return true;
}

void ScriptFileCache::ResetForTest() {
    std::lock_guard<std::mutex> hold(mutex_);
    entries_.clear();
    deciphered_ = 0;
}
