#include "game/scripting/ScriptFileReader.h"

#include "lumora/io/MemoryReadFile.h"

#include <lua.hpp>

#include <utility>

ScriptFileReader::ScriptFileReader(lumora::io::ReadFilePtr file, std::string name)
    : file_(std::move(file)), name_(std::move(name)) {}

bool ScriptFileReader::Prepare(std::string& error) {
    if (!file_) {
        error = "cannot be opened";
        return false;
    }
    ScriptFileCache::Chunk chunk;
    if (!ScriptFileCache::GetInstance().Find(name_, *file_, chunk, error)) return false;
    // Lua 5.1 does not verify bytecode, and packs can add data files: only source text runs.
    if (chunk.length > 0 && chunk.buffer.get()[0] == LUA_SIGNATURE[0]) {
        error = "is a precompiled chunk";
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
