#include "plume/text/FreeTypeGlyphProvider.h"

#include "plume/base/Allocation.h"
#include "plume/base/File.h"
#include "plume/base/HostInterface.h"
#include "plume/base/Log.h"
#include "plume/base/String.h"
#include "plume/text/GlyphTextureCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace plume {

namespace {

// FreeType allocates through the player's allocator.
void* hookAllocate(FT_Memory, long bytes) {
    return allocate(size_t(bytes));
}
void hookFree(FT_Memory, void* block) {
    deallocate(block);
}
void* hookReallocate(FT_Memory, long oldSize, long newSize, void* block) {
    void* grown = allocate(size_t(newSize));
    if (grown && block) std::memcpy(grown, block, size_t(std::min(oldSize, newSize)));
    deallocate(block);
    return grown;
}

// The whole file through the host, or empty when it does not open.
std::vector<uint8_t> readWhole(const char* path) {
    File file(path, "rb");
    if (!file.isOpen()) return {};
    const int32_t size = file.seekToEnd() >= 0 ? file.tell() : -1;
    if (size <= 0) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    file.seek(0);
    if (file.read(bytes.data(), size) != size) return {};
    return bytes;
}

} // namespace

FreeTypeGlyphProvider::FreeTypeGlyphProvider(int cacheWidth, int cacheHeight, float glyphScale)
    : glyphScale_(glyphScale) {
    FT_Memory memory = static_cast<FT_Memory>(allocate(sizeof(FT_MemoryRec_)));
    memory->user = nullptr;
    memory->alloc = hookAllocate;
    memory->free = hookFree;
    memory->realloc = hookReallocate;
    memory_ = memory;
    FT_Library library = nullptr;
    const FT_Error error = FT_New_Library(memory, &library);
    if (error != 0) {
        std::fprintf(stderr, "can't init FreeType!  error = %d\n", error);
        std::exit(1);
    }
    FT_Add_Default_Modules(library);
    library_ = library;
    if (cacheWidth > 0 && cacheHeight > 0)
        cache_.reset(new GlyphTextureCache(cacheWidth, cacheHeight, glyphScale));
}

FreeTypeGlyphProvider::~FreeTypeGlyphProvider() {
    cache_.reset();
    faces_.clear();
    FT_Done_Library(static_cast<FT_Library>(library_));
    deallocate(memory_);
}

void FreeTypeGlyphProvider::flush() {
    faces_.clear();
    if (cache_) cache_->reset();
}

face_entity* FreeTypeGlyphProvider::getFaceEntity(const String& name, bool bold, bool italic) {
    std::string key = name.c_str();
    if (bold) key += "B";
    if (italic) key += "I";
    const auto found = faces_.find(key);
    if (found != faces_.end()) return found->second.get();

    HostInterface* host = getHostInterface();
    HostInterface::FontRequest request;
    request.name = name;
    request.bold = bold;
    request.italic = italic;
    HostInterface::FontFile file;
    file.flag = true;
    if (!host || !host->getFontFile(request, &file)) {
        logError("can't find font file '%s'\n", name.c_str());
        faces_[key] = nullptr;
        return nullptr;
    }
    for (const auto& entry : faces_) {
        if (entry.second && entry.second->path == file.path.c_str()) {
            faces_[key] = entry.second;
            return entry.second.get();
        }
    }
    face_entity* entity = nullptr;
    if (file.flag) {
        std::vector<uint8_t> bytes = readWhole(file.path.c_str());
        if (!bytes.empty()) entity = face_entity::openMemory(library_, file.path.c_str(), std::move(bytes));
    } else {
        entity = face_entity::open(file.path.c_str());
    }
    if (!entity) {
        // Not remembered: the next call tries the file again.
        logError("some error opening font '%s'\n", file.path.c_str());
        return nullptr;
    }
    faces_[key].reset(entity);
    return entity;
}

} // namespace plume
