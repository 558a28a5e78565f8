#pragma once

// Packs of true LZMA streams, a few kilobytes each, that unpack past the pack reader's bounds.
#include "engine/pack/PackFile.h"
#include "support/PackFileWriter.h"

#include <string>
#include <vector>

namespace testsupport {

// Zeros compress best and fastest.
constexpr uint32_t kOversizedPreset = 0;

// One entry a byte past the entry bound; entries up to the entry bound, a byte past the pack bound in
// all.
inline std::vector<DamagedPack> OversizedPacks() {
    return {{"UnpacksPastTheEntryBound",
             [] {
                 PackFileWriter writer;
                 writer.addStored(
                     "data/huge/entry.bin",
                     LzmaAloneStream(std::string(PackReader::kMaxEntryBytes + 1, '\0'), kOversizedPreset));
                 return writer.finish();
             }},
            {"UnpacksPastThePackBound", [] {
                 const std::string largest =
                     LzmaAloneStream(std::string(PackReader::kMaxEntryBytes, '\0'), kOversizedPreset);
                 PackFileWriter writer;
                 for (uint64_t all = 0; all < PackReader::kMaxPackBytes; all += PackReader::kMaxEntryBytes)
                     writer.addStored("data/huge/entry" + std::to_string(all) + ".bin", largest);
                 writer.add("data/huge/last.bin", "1");
                 return writer.finish();
             }}};
}

} // namespace testsupport
