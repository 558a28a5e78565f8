/*
 * Gives the seed writers one way to store their inputs and declares those writers. A caller makes
 * a SeedFolders on a root folder and passes it to each writer, which names a target, a file and
 * its bytes. Both public methods take the same three arguments, so an input moves between the two
 * kinds by changing the method's name.
 */
#pragma once

#include <string>

namespace fuzzseeds {

// Where the seeds of each fuzz target go (root/seeds/<target>/) and its regression inputs, the damaged
// files that once broke a reader (root/regressions/<target>/).
class SeedFolders {
public:
    explicit SeedFolders(std::string root) : root_(std::move(root)) {}

    // The bytes may be binary. A literal passed directly is converted up to its first NUL, so an
    // input with zero bytes needs a std::string built with an explicit length.
    void seed(const std::string& target, const std::string& name, const std::string& bytes) const;
    void regression(const std::string& target, const std::string& name, const std::string& bytes) const;

private:
    // The kind is the one argument that seed and regression do not take from their caller.
    void write(const std::string& kind, const std::string& target, const std::string& name,
               const std::string& bytes) const;

    std::string root_;
};

// The writers share one signature and get the folders by const reference, so a single SeedFolders
// serves them all.
void writeXmlSeeds(const SeedFolders& folders);
void writeSceneSeeds(const SeedFolders& folders);
void writeSaveSeeds(const SeedFolders& folders);
void writeImageSeeds(const SeedFolders& folders);
void writeArchiveSeeds(const SeedFolders& folders);
void writePackSeeds(const SeedFolders& folders);
void writeSoundSeeds(const SeedFolders& folders);
void writeNativeMusicSeeds(const SeedFolders& folders);
void writeModelSeeds(const SeedFolders& folders);
void writeGameSeeds(const SeedFolders& folders);
void writeSocialSeeds(const SeedFolders& folders);
void writeSocialNetsSeeds(const SeedFolders& folders);
void writeNexaSeeds(const SeedFolders& folders);
void writePlayerSeeds(const SeedFolders& folders);
void writePortalSeeds(const SeedFolders& folders);
void writePortalPageSeeds(const SeedFolders& folders);
void writeSwfSeeds(const SeedFolders& folders);
void writeShapeStyleSeeds(const SeedFolders& folders);
void writeAS2Seeds(const SeedFolders& folders);
void writeAbcSeeds(const SeedFolders& folders);
void writeHtmlTextSeeds(const SeedFolders& folders);
void writeScriptSeeds(const SeedFolders& folders);
void writeBitmapFontSeeds(const SeedFolders& folders);
void writePlayerRunSeeds(const SeedFolders& folders);
// The menu layer, pack installation, script API, tracking queue and cloud-save index.
void writeGameLayerSeeds(const SeedFolders& folders);

} // namespace fuzzseeds
