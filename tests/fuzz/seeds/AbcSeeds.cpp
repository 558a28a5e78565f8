// Seeds of the ABC block reader: the sample block, its truncations and blocks with counts and indices
// past what they name.
#include "SeedFolders.h"

#include "swf/AbcAssembler.h"
#include "swf/SampleMovies.h"

namespace fuzzseeds {

void writeAbcSeeds(const SeedFolders& folders) {
    const std::string every = swf::everyFamilyAbc();
    folders.seed("abc_block", "every.abc", every);
    for (size_t cut = 1; cut < every.size(); cut += 11)
        folders.regression("abc_block", "cut-" + std::to_string(cut) + ".abc", every.substr(0, cut));
    std::string hugeCount = every;
    hugeCount.insert(4, "\xFF\xFF\xFF\xFF\x0F");
    folders.regression("abc_block", "huge-count.abc", hugeCount);
    folders.regression("abc_block", "deep-slot-ids.abc",
                       swf::assembleAbc("method m\nreturnvoid\nend\nscript init=m\ntrait slot a id=65535\n"
                                        "trait slot b id=65536\nend\n"));
    folders.regression("abc_block", "class-cycle.abc",
                       swf::assembleAbc("method m\nreturnvoid\nend\nclass A extends B init=m cinit=m\nend\n"
                                        "class B extends A init=m cinit=m\nend\nscript init=m\nend\n"));
}

} // namespace fuzzseeds
