// Script files: the input stored as a script file (a first byte of 0) or as the source text the
// sample-data tool enciphers (any other first byte), then loaded into a script and its callbacks
// called. The host's own instruction budget and memory cap end runaway inputs.
#include "ScriptRun.h"

#include "core/cipher/EncipheredText.h"
#include "support/ScriptFiles.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    testsupport::ScriptFiles files;
    const std::vector<uint8_t> rest(data + 1, data + size);
    if (data[0] == 0)
        files.PutBytes("fuzz.lua", rest);
    else
        files.Put("fuzz.lua", std::string(rest.begin(), rest.end()));
    LuaScript script;
    fuzzsupport::runScriptFrame(script, "fuzz.lua", "init");
    return 0;
}
