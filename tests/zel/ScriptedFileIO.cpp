/*
 * Serves the engine's file callbacks from a string in memory. The callbacks are static and find
 * their object through g_script, so one script can be in place at a time, and its single position
 * is shared by all handles and rewound by Open.
 */
#include "ScriptedFileIO.h"

#include "zel/file/FileSystemInterface.h"

#include <algorithm>
#include <cstring>

namespace zeltest {
namespace {

ScriptedFileIO* g_script = nullptr;

} // namespace

ScriptedFileIO::ScriptedFileIO(std::string bytes)
    : bytes_(std::move(bytes)), reportedSize_(static_cast<int32_t>(bytes_.size())),
      readable_(static_cast<int32_t>(bytes_.size())) {
    zel::GetFileSystem(); // the default file system installs the standard callbacks when it is made
    zel::FileIOCallbacks& io = zel::GetFileIOCallbacks();
    saved_ = io;
    io.read = &Read;
    io.write = nullptr;
    io.seek = &Seek;
    io.tell = &Tell;
    io.open = &Open;
    io.close = &Close;
    g_script = this;
}

ScriptedFileIO::~ScriptedFileIO() {
    zel::GetFileIOCallbacks() = saved_;
    g_script = nullptr;
}

int32_t ScriptedFileIO::Read(void* buffer, int32_t itemSize, int32_t count, void*) {
    ScriptedFileIO& script = *g_script;
    if (itemSize <= 0 || count <= 0) return 0;
    const int32_t end = std::min(script.readable_, static_cast<int32_t>(script.bytes_.size()));
    // Whole items only: 10 bytes left with items of 4 give 2 items. The lower bound of 0 covers a
    // position past the readable bytes, which Seek allows.
    const int32_t items = std::max(0, std::min(count, (end - script.position_) / itemSize));
    std::memcpy(buffer, script.bytes_.data() + script.position_, static_cast<size_t>(items * itemSize));
    script.position_ += items * itemSize;
    return items;
}

int32_t ScriptedFileIO::Seek(void*, int32_t offset, int32_t origin) {
    ScriptedFileIO& script = *g_script;
    // Origins count as in fseek. The end is the reported size, so seeking there and asking Tell
    // yields the announced length, whatever can really be read.
    const int32_t base = origin == 2 ? script.reportedSize_ : (origin == 1 ? script.position_ : 0);
    if (base + offset < 0) return -1;
    script.position_ = base + offset;
    return 0;
}

int32_t ScriptedFileIO::Tell(void*) {
    return g_script->position_;
}

void* ScriptedFileIO::Open(const char*, int32_t) {
    if (g_script->failOpen_) return nullptr;
    ++g_script->openFiles_;
    g_script->position_ = 0;
    return g_script;
}

void ScriptedFileIO::Close(void*) {
    --g_script->openFiles_;
}

} // namespace zeltest
