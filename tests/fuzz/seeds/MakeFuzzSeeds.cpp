// Writes the seeds and regression inputs of every fuzz target with the project's own writers and the
// test-support writers: make_fuzz_seeds FOLDER.
#include "SeedFolders.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fuzzseeds {

// Seeds and regressions differ only in the top folder they go to, so the same name may be used
// once in each for one target.
void SeedFolders::seed(const std::string& target, const std::string& name, const std::string& bytes) const {
    write("seeds", target, name, bytes);
}

void SeedFolders::regression(const std::string& target, const std::string& name,
                             const std::string& bytes) const {
    write("regressions", target, name, bytes);
}

// The path is root, kind, target and name: seed("date_parser", "full", ...) writes
// FOLDER/seeds/date_parser/full. A second call with the same three names replaces the first file.
void SeedFolders::write(const std::string& kind, const std::string& target, const std::string& name,
                        const std::string& bytes) const {
    const std::filesystem::path folder = std::filesystem::path(root_) / kind / target;
    // Folders that already exist are left as they are, so the program can run again over an
    // earlier result. Files from names no longer used are not removed.
    std::filesystem::create_directories(folder);
    // Binary mode matters because many inputs depend on exact \r\n, \n and NUL bytes, which text
    // mode would change on Windows.
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open is caught here too, because writing to a stream that did not open leaves it in
    // the failed state.
    if (!out) throw std::runtime_error("cannot write " + (folder / name).string());
}

} // namespace fuzzseeds

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    // Nothing here catches exceptions, so the first file that cannot be written ends the program
    // before the remaining writers run.
    const fuzzseeds::SeedFolders folders(argv[1]);
    fuzzseeds::writeXmlSeeds(folders);
    fuzzseeds::writeSocialSeeds(folders);
    fuzzseeds::writeSocialNetsSeeds(folders);
    fuzzseeds::writeNexaSeeds(folders);
    fuzzseeds::writeSceneSeeds(folders);
    fuzzseeds::writeSaveSeeds(folders);
    fuzzseeds::writeImageSeeds(folders);
    fuzzseeds::writeArchiveSeeds(folders);
    fuzzseeds::writePackSeeds(folders);
    fuzzseeds::writeSoundSeeds(folders);
    fuzzseeds::writeNativeMusicSeeds(folders);
    fuzzseeds::writeModelSeeds(folders);
    fuzzseeds::writeGameSeeds(folders);
    fuzzseeds::writePlayerSeeds(folders);
    fuzzseeds::writePortalSeeds(folders);
    fuzzseeds::writePortalPageSeeds(folders);
    fuzzseeds::writeSwfSeeds(folders);
    fuzzseeds::writeShapeStyleSeeds(folders);
    fuzzseeds::writeAS2Seeds(folders);
    fuzzseeds::writeAbcSeeds(folders);
    fuzzseeds::writeScriptSeeds(folders);
    fuzzseeds::writeBitmapFontSeeds(folders);
    fuzzseeds::writeHtmlTextSeeds(folders);
    fuzzseeds::writePlayerRunSeeds(folders);
    fuzzseeds::writeGameLayerSeeds(folders);
    return 0;
}
