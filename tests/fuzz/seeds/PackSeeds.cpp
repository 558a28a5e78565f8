// Seeds of the pack reader: packs from the test-support writer, and every damaged or oversized pack it
// makes.
#include "SeedFolders.h"

#include "support/OversizedPacks.h"
#include "support/PackFileWriter.h"

namespace fuzzseeds {

void writePackSeeds(const SeedFolders& folders) {
    testsupport::PackFileWriter writer;
    writer.add("data/a/b.bin", "entry in a folder");
    writer.addOther('D', "data/marker");
    writer.add("data/long.bin", std::string(3000, 'l') + "end");
    folders.seed("pack_file", "three-entries.pack", writer.finish());
    for (const testsupport::DamagedPack& damaged : testsupport::DamagedPacks())
        folders.regression("pack_file", damaged.what + ".pack", damaged.bytes());
    for (const testsupport::DamagedPack& oversized : testsupport::OversizedPacks())
        folders.regression("pack_file", oversized.what + ".pack", oversized.bytes());
}

} // namespace fuzzseeds
