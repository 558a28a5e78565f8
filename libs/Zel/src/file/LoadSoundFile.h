#pragma once

#include "zel/core/Handle.h"

#include <cstdint>

namespace zel {

// Loading flags of a sound: bit 16 loads in the background (the low 16 bits are the load mode), else
// bit 0 reads the file into memory, else 2 decodes it whole, else it plays from the file.
enum LoadSoundFlags : uint32_t { kLoadToRamFlag = 0x1, kLoadAndDecode = 0x2, kLoadAsyncFlag = 0x10000 };

void LoadSoundFile(DataHandle& handle, const char* path, int32_t decoderType, uint32_t flags, int32_t group);
// Reads the file whole into engine memory and loads it from there.
void LoadSoundFileToRam(DataHandle& handle, const char* path, int32_t decoderType, int32_t group);

} // namespace zel
