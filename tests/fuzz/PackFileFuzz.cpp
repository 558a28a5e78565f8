// Resource packs as the installer meets them: the table is read and looked over, then every entry is
// unpacked into the caches folder, whose files may not pass the reader's bounds; the folder is emptied
// again after each input.
#include "FuzzInput.h"

#include "engine/pack/PackFile.h"
#include "support/FsSandbox.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const testsupport::FsSandbox sandbox; // its Documents folder is the installer's
    sandbox.makeDirectory("out");
    sandbox.write("fuzz.pack", fuzzsupport::inputText(data, size));
    const PackReader reader;
    PackFile pack;
    if (reader.Open(sandbox.file("fuzz.pack"), pack) && reader.CheckEntries(pack, "../out/"))
        for (uint32_t i = 0; i < pack.GetEntryCount(); ++i)
            if (reader.ExtractEntry(pack, i, "../out/") != PackReader::ENTRY_DONE) break;
    uint64_t unpacked = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(sandbox.file("out"))) {
        if (!file.is_regular_file()) continue;
        unpacked += file.file_size();
        if (file.file_size() > PackReader::kMaxEntryBytes || unpacked > PackReader::kMaxPackBytes) {
            std::fprintf(stderr, "unpacked past the bounds: %s\n", file.path().c_str());
            std::abort();
        }
    }
    std::filesystem::remove_all(sandbox.file("out"));
    return 0;
}
