#include "game/scripting/ScriptFileSource.h"

#include "core/files/EngineFiles.h"
#include "core/memory/GameNew.h"
#include "game/scripting/ScriptFileCache.h"
#include "lumora/io/IFileSystem.h"

#include <atomic>

namespace {

class EngineScriptFiles : public ScriptFileSource {
public:
    lumora::io::ReadFilePtr Open(const char* name) override {
        lumora::io::IFileSystem* files = GetEngineFileSystem();
        return files ? files->createAndOpenFile(name) : nullptr;
    }
    bool Exists(const char* name) override {
        lumora::io::IFileSystem* files = GetEngineFileSystem();
        return files && files->existFile(name);
    }
    ScriptFileCache& GetCache() override { return cache_; }

private:
    ScriptFileCache cache_;
};

std::atomic<ScriptFileSource*> installed{nullptr};

} // namespace

ScriptFileSource& GetScriptFileSource() {
    static EngineScriptFiles* engine = GAME_NEW EngineScriptFiles(); // lives to the process's end
    ScriptFileSource* source = installed.load();
    return source ? *source : *engine;
}

void SetScriptFileSource(ScriptFileSource* source) {
    installed.store(source);
}
