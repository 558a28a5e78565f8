// Seeds of the archive readers: zip and pak archives from the test-support writers.
#include "SeedFolders.h"

#include "support/PakWriter.h"
#include "support/ZipWriter.h"

namespace fuzzseeds {

void writeArchiveSeeds(const SeedFolders& folders) {
    using testsupport::ZipWriter;
    ZipWriter zip;
    zip.addStored("data/readme.txt", "stored text");
    // A long run of one letter deflates to very little, so reading it yields far more bytes than
    // the archive holds.
    zip.addDeflated("data/level.xml", std::string(3000, 'l') + "<end/>");
    zip.addDeflated("streamed.bin", std::string(500, 's'), true);
    folders.seed("zip_archive", "three-entries.zip", zip.finish());
    ZipWriter zip64;
    zip64.addStored("before", "kept");
    ZipWriter::Entry large;
    large.name = "large";
    large.content = std::string(300, 'L');
    // Set by hand, as 300 bytes would never need the 64-bit size fields.
    large.zip64 = true;
    zip64.add(large);
    folders.regression("zip_archive", "zip64-entry.zip", zip64.finish());

    testsupport::PakWriter pak;
    pak.add("textures/sand.png", "sand");
    pak.add("sounds/wave.ogg", std::string(700, 'w'));
    folders.seed("pak_archive", "two-files.pak", pak.finish());
    // The same writer is finished again with another header, so the damaged archives keep the
    // entries of the good one.
    testsupport::PakWriter::Header wrongTag;
    wrongTag.tag = "PXXX";
    folders.regression("pak_archive", "wrong-tag.pak", pak.finish(wrongTag));
    testsupport::PakWriter::Header longDirectory;
    longDirectory.overrideDirectoryLength = true;
    // This is 64 short of 2^32: added to an offset of 80 in 32 bits it wraps to 16, which would
    // pass a plain check against the file's size.
    longDirectory.directoryLength = 0xFFFFFFC0u;
    folders.regression("pak_archive", "directory-past-the-end.pak", pak.finish(longDirectory));
}

} // namespace fuzzseeds
