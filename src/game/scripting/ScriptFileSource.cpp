/*
 * Chooses where script files are read from: an installed source if there is one, else one backed
 * by the engine's file system. Each engine source call asks for the file system anew, so having
 * none yet reads as a missing file.
 */
#include "game/scripting/ScriptFileSource.h"

#include "core/files/EngineFiles.h"
#include "core/files/RelativePaths.h"
#include "core/memory/GameNew.h"
#include "core/strings/PathStrings.h"
#include "game/scripting/ScriptFileCache.h"
#include "lumora/io/IFileSystem.h"
#include "twf/fs/Fs.h"

#include <atomic>

namespace {

// Where the engine's file system finds files that no archive holds, in the bundle.
constexpr const char* kDataFolders[] = {strings::kCachesDir, strings::kDataDir, "./"};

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
    bool ReachedThroughLink(const char* name) override {
        for (const char* folder : kDataFolders) {
            char path[twf::kMaxPath];
            // Each folder is turned into a real path first, and one that resolves to an empty path
            // is skipped. One link under any folder is enough for true.
            twf::Fs::resolve(folder, twf::FS_LOCATION_BUNDLE, path);
            if (path[0] != '\0' && ::ReachedThroughLink(path, name)) return true;
        }
        return false;
    }
    ScriptFileCache& GetCache() override { return cache_; }

private:
    ScriptFileCache cache_;
};

// Atomic because scripts may be loaded on several threads while the pointer is read.
std::atomic<ScriptFileSource*> installed{nullptr};

} // namespace

ScriptFileSource& GetScriptFileSource() {
    // Created on the first call, even when another source is installed, so its cache outlasts any
    // switch of sources.
    static EngineScriptFiles* engine = GAME_NEW EngineScriptFiles(); // lives to the process's end
    ScriptFileSource* source = installed.load();
    return source ? *source : *engine;
}

void SetScriptFileSource(ScriptFileSource* source) {
    // Only the pointer is kept: the caller owns the source and must keep it alive while it is
    // installed.
    installed.store(source);
}
