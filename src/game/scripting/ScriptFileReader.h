#pragma once

#include "game/scripting/ScriptFileCache.h"

#include "lumora/io/IReadFile.h"

#include <cstddef>
#include <string>

struct lua_State;

// Hands Lua's compiler a script file's deciphered chunk from its source's cache, 1 KiB at a time.
class ScriptFileReader {
public:
    static constexpr size_t kBufferSize = 1024;

    ScriptFileReader(lumora::io::ReadFilePtr file, std::string name, ScriptFileCache& cache);

    // Finds the chunk (deciphering it on the name's first load); false with the reason when the file
    // is missing or cannot be deciphered, holds a precompiled chunk, which is never run, or is no text.
    bool Prepare(std::string& error);
    // The lua_Reader of lua_load.
    static const char* Read(lua_State* state, void* reader, size_t* size);

private:
    const char* Next(size_t* size);

    lumora::io::ReadFilePtr file_;
    lumora::io::ReadFilePtr stream_;
    char buffer_[kBufferSize];
    std::string name_;
    ScriptFileCache& cache_;
};
