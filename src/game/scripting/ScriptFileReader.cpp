#include "game/scripting/ScriptFileReader.h"

#include "game/scripting/ScriptSandbox.h"
#include "lumora/io/MemoryReadFile.h"

#include <utility>

namespace {

// Source text has no control bytes but the blanks; a file deciphered under another key than its own
// is noise, which has some at once.
bool IsSourceText(const char* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        if (byte < ' ' && byte != '\t' && byte != '\n' && byte != '\v' && byte != '\f' && byte != '\r')
            return false;
    }
    return true;
}

} // namespace

ScriptFileReader::ScriptFileReader(lumora::io::ReadFilePtr file, std::string name, ScriptFileCache& cache)
    : file_(std::move(file)), name_(std::move(name)), cache_(cache) {}

bool ScriptFileReader::Prepare(std::string& error) {
    if (!file_) {
        error = "cannot be opened";
        return false;
    }
    ScriptFileCache::Chunk chunk;
    if (!cache_.Find(name_, *file_, chunk, error)) return false;
    // Lua 5.1 does not verify bytecode, and packs can add data files: only source text runs.
    if (IsPrecompiledChunk(chunk.buffer.get(), chunk.length)) {
        error = "is a precompiled chunk";
        return false;
    }
    if (!IsSourceText(chunk.buffer.get(), chunk.length)) {
        error = "does not decipher to source text under the script key (FABLEMOOR_SCRIPT_KEY): a wrong "
                "key or a damaged file";
        return false;
    }
    stream_ = new lumora::io::CMemoryReadFile(chunk.buffer, int32_t(chunk.length), name_.c_str());
    return true;
}

const char* ScriptFileReader::Read(lua_State*, void* reader, size_t* size) {
    return static_cast<ScriptFileReader*>(reader)->Next(size);
}

const char* ScriptFileReader::Next(size_t* size) {
    *size = 0;
    if (!stream_ || stream_->getPos() >= stream_->getSize()) return nullptr;
    const int32_t count = stream_->read(buffer_, int32_t(kBufferSize));
    if (count <= 0) return nullptr;
    *size = size_t(count);
    return buffer_;
}
