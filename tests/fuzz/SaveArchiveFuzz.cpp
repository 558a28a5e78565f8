// Save archives from memory, as friends' islands and the shop cache arrive: deciphered, inflated,
// split into streams and read through.
#include "FuzzInput.h"

#include "engine/save/SaveArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SaveArchive archive(false);
    if (!archive.LoadFromMemory(data, static_cast<uint32_t>(size))) return 0;
    const SaveArchive::Manipulator streams[] = {SaveArchive::Stream1, SaveArchive::Stream2,
                                                SaveArchive::Stream3, SaveArchive::Stream4,
                                                SaveArchive::Stream5, SaveArchive::Stream6};
    std::string text;
    uint32_t number = 0;
    float matrix[16];
    for (SaveArchive::Manipulator stream : streams)
        archive.Apply(stream).ReadUInt(number).ReadString(text).ReadPooledString(text).ReadMatrix(matrix);
    return 0;
}
