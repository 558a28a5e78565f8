#pragma once

#include "lumora/io/IReadFile.h"

#include <boost/shared_ptr.hpp>

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>

// Every script file of a source deciphered once, kept by name; the source holds it. Safe for loads on
// several threads: the map has its lock, and each name is deciphered under a lock of its own.
class ScriptFileCache {
public:
    struct Chunk {
        boost::shared_ptr<const char> buffer;
        size_t length = 0;
    };

    // The chunk of the name, deciphered from the file on the first call; false with the reason for a
    // file that cannot be deciphered (a failure is kept too: the file stays what it is).
    bool Find(const std::string& name, lumora::io::IReadFile& file, Chunk& chunk, std::string& error);

    // How many files were deciphered so far.
    size_t GetDecipherCount() const { return deciphered_.load(); }
    // Tests only: forgets every entry.
    void ResetForTest();

private:
    struct Entry {
        std::mutex mutex;
        bool done = false;
        Chunk chunk;
        std::string error;
    };

    std::shared_ptr<Entry> EntryOf(const std::string& name);
    bool Decipher(lumora::io::IReadFile& file, Entry& entry);

    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Entry>> entries_;
    std::atomic<size_t> deciphered_{0};
};

// The length of a deciphered chunk: it ends at the first zero byte of its last 8 bytes.
size_t ScriptChunkLength(const char* bytes, size_t size);
