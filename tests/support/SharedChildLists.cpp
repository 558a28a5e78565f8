/*
 * Makes a small model image whose node tree doubles with each level when it is built. The writer
 * first produces a plain chain, which is then opened as a database to find where the nodes lie. In
 * a copy of the image, the child list words of the twins are overwritten with those of their
 * siblings, so both lead to the same children.
 */
#include "support/SharedChildLists.h"

#include "bdae/DatabaseWriter.h"
#include "lumora/collada/ColladaDatabase.h"
#include "lumora/collada/DatabaseRecords.h"
#include "lumora/collada/InstanceRecords.h"
#include "lumora/collada/ResFile.h"
#include "lumora/io/MemoryReadFile.h"
#include "support/ByteEdits.h"

#include <stdexcept>

namespace testsupport {
namespace {

using namespace lumora::collada;

bdae::SNodeSource node(const std::string& id, std::vector<bdae::SNodeSource> children = {}) {
    bdae::SNodeSource source;
    source.id = source.name = id;
    source.children = std::move(children);
    return source;
}

} // namespace

std::string sharedChildListModel(int levels) {
    bdae::SNodeSource chain = node("n" + std::to_string(levels));
    // Built from the deepest node upwards: with 2 levels, n1 gets n2 and t2, then n0 gets n1 and
    // t1.
    for (int i = levels; i-- > 0;)
        chain = node("n" + std::to_string(i), {chain, node("t" + std::to_string(i + 1))});
    bdae::SDatabaseSource source;
    source.visualScenes = {{"scene", "Scene", {chain}}};
    bdae::SInstanceSource scene;
    scene.kind = instrecord::kVisualSceneInstance;
    scene.url = "#scene";
    source.sceneInstances = {scene};
    std::string image = bdae::databaseImage(source);

    const lumora::io::ReadFilePtr read = lumora::io::createMemoryReadFile(
        image.data(), static_cast<int32_t>(image.size()), "shared.bdae", false);
    const boost::intrusive_ptr<CResFile> file(new CResFile("shared.bdae", read.get()));
    const CColladaDatabase database(file);
    // Edits go to a copy, so the database goes on reading an unchanged image.
    std::string shared = image;
    // The root n0 has no twin, and the deepest pair has no children to share, so both ends are
    // left out.
    for (int i = 1; i < levels; ++i) {
        const SResRecord sibling = database.findNodeInScene(("n" + std::to_string(i)).c_str());
        const SResRecord twin = database.findNodeInScene(("t" + std::to_string(i)).c_str());
        if (!sibling || !twin) throw std::runtime_error("the chain's nodes are not found");
        const uint32_t at = file->referenceTo(twin, SResRecord::kImageBlock) - file->getBase();
        // The child list is described by two neighbouring 32-bit words, and both have to come from
        // the same sibling.
        for (uint32_t word : {dbrecord::kNodeChildren, dbrecord::kNodeChildren + 4})
            shared = withLE32(shared, at + word, sibling.u32(word));
    }
    return shared;
}

} // namespace testsupport
