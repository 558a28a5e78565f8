/*
 * Turns a package record into run-time lookups. The constructor asks the database for the
 * animation set of the package's name, then matches the record's clips to libraries of that set by
 * normalized file path and clip name, which gives a table of (library, clip) index pairs. The
 * parametric controllers are built from that table, so it has to be filled before them. A clip
 * that fails a step keeps its default entry, so table positions stay equal to clip record
 * positions.
 */
#include "lumora/collada/AnimationPackage.h"

#include "lumora/animation/AnimationSet.h"
#include "lumora/collada/AnimationPackageRecords.h"
#include "twf/fs/Path.h"

#include <cstring>

namespace lumora {
namespace collada {

using namespace anim_pack;

namespace {

// The package's graph count is bounded like any list: no more slots than a record could ever name.
constexpr int32_t kMaxGraphs = 1 << 16;

bool sameText(const char* a, const char* b) {
    return a && b && std::strcmp(a, b) == 0;
}

// The file the library path names: relative to the folder of the file base names.
bool libraryFile(const char* base, const char* relative, char (&out)[twf::kMaxPath]) {
    // base ends in a file name, which the ".." step cancels: data/hero.bin with walk.bin joins to
    // data/hero.bin/../walk.bin and normalizes to data/walk.bin. The normal form matters because
    // resolveClips compares the result byte for byte with getFileName().
    char joined[twf::kMaxPath];
    if (!twf::joinPath(joined, sizeof(joined), {base, "..", relative})) return false;
    return twf::normalizePath(out, sizeof(out), joined) <= sizeof(out);
}

} // namespace

SResRecord CAnimationPackage::getRecord(const CColladaDatabase& database, int32_t index) {
    return SResList::of(database.getRoot(), kRootAnimationPackages, kPackageSize)[index];
}

CAnimationPackage::CAnimationPackage(const CColladaDatabase& database, const SResRecord& record)
    : IObject(database), record_(record) {
    setId(record.text(kPackageName));
    resolveClips();
    const SResList controllers = SResList::of(record, kPackageControllers, kControllerSize);
    controllers_.reserve(static_cast<size_t>(controllers.size()));
    // A controller that cannot be made is left out, so positions in controllers_ may differ from
    // positions in the record's list.
    for (int32_t i = 0; i < controllers.size(); ++i)
        if (boost::intrusive_ptr<IParametricController> controller =
                createParametricController(controllers[i], getClipReferences()))
            controllers_.push_back(controller);
    const int32_t graphs = record.i32(kPackageGraphCount);
    graphs_.resize(graphs > 0 && graphs <= kMaxGraphs ? static_cast<size_t>(graphs) : 0);
}

void CAnimationPackage::resolveClips() {
    const CColladaDatabase& database = getDatabase();
    if (const char* name = record_.text(kPackageName)) animationSet_ = database.constructAnimationSet(name);
    const SResList clips = SResList::of(record_, kPackageClips, kClipSize);
    const SResList libraries = SResList::of(record_, kPackageLibraries, kLibrarySize);
    clipCount_ = static_cast<uint32_t>(clips.size());
    clipReferences_.reset(new SClipReference[clipCount_]);
    // The table already has its full size here, so without a set its readers still find one
    // unresolved entry per clip.
    if (!animationSet_) return;
    const char* base = database.getFileName();
    for (int32_t k = 0; k < clips.size(); ++k) {
        const char* libraryName = clips[k].text(kClipLibrary);
        SResRecord library;
        for (int32_t i = 0; i < libraries.size() && !library; ++i)
            if (sameText(libraries[i].text(kLibraryName), libraryName)) library = libraries[i];
        char path[twf::kMaxPath];
        if (!library || !libraryFile(base, library.text(kLibraryPath), path)) continue;
        const std::vector<CColladaDatabase>& sets = animationSet_->getLibraries();
        for (size_t l = 0; l < sets.size(); ++l) {
            if (!sets[l] || std::strcmp(sets[l].getFileName(), path) != 0) continue;
            SClipReference& reference = clipReferences_[static_cast<size_t>(k)];
            const char* clipName = clips[k].text(kClipName);
            // A clip without a name stands for the library's clip 0; a name that matches none
            // leaves the entry unresolved.
            if (!clipName || !*clipName) {
                reference = {static_cast<uint32_t>(l), 0};
            } else {
                const SResList libraryClips = sets[l].getAnimationClipList();
                for (int32_t c = 0; c < libraryClips.size(); ++c)
                    if (sameText(libraryClips[c].text(dbrecord::kId), clipName)) {
                        reference = {static_cast<uint32_t>(l), static_cast<uint32_t>(c)};
                        break;
                    }
            }
            break;
        }
    }
}

} // namespace collada
} // namespace lumora
