// Resource packs as the installer meets them: the table is read, then every entry is unpacked into
// the caches folder, which is emptied again after each input.
#include "FuzzInput.h"

#include "engine/pack/PackFile.h"
#include "support/FsSandbox.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const testsupport::FsSandbox sandbox; // its Documents folder is the installer's
    sandbox.makeDirectory("out");
    sandbox.write("fuzz.pack", fuzzsupport::inputText(data, size));
    const PackReader reader;
    PackFile pack;
    if (reader.Open(sandbox.file("fuzz.pack"), pack))
        for (uint32_t i = 0; i < pack.GetEntryCount(); ++i)
            if (!reader.ExtractEntry(pack, i, "../out/")) break;
    std::filesystem::remove_all(sandbox.file("out"));
    return 0;
}
