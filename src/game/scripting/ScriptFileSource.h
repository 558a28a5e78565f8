#pragma once

#include "lumora/io/IReadFile.h"

class ScriptFileCache;

// Where script files come from: the engine's file system (its archives first), or what a test
// installs.
class ScriptFileSource {
public:
    // The source's files as deciphered, each once while the source lives.
    virtual ScriptFileCache& GetCache() = 0;
    // An empty handle when the file does not exist.
    virtual lumora::io::ReadFilePtr Open(const char* name) = 0;
    virtual bool Exists(const char* name) = 0;
    // True when a symbolic link stands on the way from a data folder to the file.
    virtual bool ReachedThroughLink(const char* name) = 0;

protected:
    ~ScriptFileSource() = default;
};

// The installed source, else the engine's file system.
ScriptFileSource& GetScriptFileSource();
// Null restores the engine's file system.
void SetScriptFileSource(ScriptFileSource* source);
