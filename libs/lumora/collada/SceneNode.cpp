/*
 * Fills a scene node from its database record and sizes its box from its children. Construction
 * and reset read the same transformation fields through resetFromDatabase, so a reset returns to
 * the initial pose. The box pass works upwards from the deepest groups.
 */
#include "lumora/collada/SceneNode.h"

namespace lumora {
namespace collada {
namespace {

using namespace dbrecord;

constexpr uint32_t kFloatSize = 4;

core::vector3df vectorAt(const SResRecord& record, uint32_t offset) {
    return core::vector3df(record.f32(offset), record.f32(offset + kFloatSize),
                           record.f32(offset + 2 * kFloatSize));
}

bool measuresChildren(uint32_t type) {
    return type == scene::ESNT_DATABASE_BILLBOARD || type == scene::ESNT_DATABASE_NODE;
}

bool contributesBox(uint32_t type) {
    return type == scene::ESNT_DATABASE_MODULAR_MESH || type == scene::ESNT_DATABASE_MESH ||
           type == scene::ESNT_DATABASE_SKINNED_MESH || measuresChildren(type);
}

} // namespace

CSceneNode::CSceneNode(const CColladaDatabase& database, const SResRecord& record, int32_t id)
    : CEmptySceneNode(id), database_(database), record_(record) {
    if (!record_) return;
    setName(record_.text(kNodeName));
    // Called from a constructor, this runs this class's version even for derived nodes; there are
    // no children yet to recurse into.
    resetFromDatabase(false);
}

// Never null here, but the root's override can return null.
const char* CSceneNode::getUID() const {
    const char* id = record_.text(kId);
    return id ? id : "";
}

const char* CSceneNode::getScopeID() const {
    const char* sid = record_.text(kNodeScopeId);
    return sid ? sid : "";
}

const void* CSceneNode::getDatabaseEntry() const {
    return record_.ref(kNodeExtra).getAddress();
}

uint32_t CSceneNode::getDatabaseEntryValue() const {
    return record_.ref(kNodeExtra).u32(0);
}

// A node without a record, such as the root, keeps its transformation but still passes the reset
// on.
void CSceneNode::resetFromDatabase(bool recursive) {
    if (record_) {
        setPosition(vectorAt(record_, kNodePosition));
        setRotation(core::quaternion(record_.f32(kNodeRotation), record_.f32(kNodeRotation + kFloatSize),
                                     record_.f32(kNodeRotation + 2 * kFloatSize),
                                     record_.f32(kNodeRotation + 3 * kFloatSize)));
        setScale(vectorAt(record_, kNodeScale));
    }
    if (!recursive) return;
    for (const ISceneNode& child : getChildren())
        const_cast<ISceneNode&>(child).resetFromDatabase(true);
}

void CSceneNode::updateBoundingBoxFromChildren() {
    bool first = true;
    core::aabbox3df box;
    for (const ISceneNode& listed : getChildren()) {
        ISceneNode& child = const_cast<ISceneNode&>(listed); // measured and refreshed here
        const uint32_t type = child.getType();
        if (!contributesBox(type)) continue;
        // Groups are measured first because their box is read just below. A group without
        // contributing children keeps its old box, which still joins the union.
        if (measuresChildren(type))
            if (CSceneNode* group = dynamic_cast<CSceneNode*>(&child)) group->updateBoundingBoxFromChildren();
        // A copy, so the child's own box stays in the child's space: x from -1 to 1 under a shift
        // of 5 becomes 4 to 6 here.
        core::aabbox3df childBox = child.getBoundingBox();
        child.getRelativeTransformation().transformBoundingBox(childBox);
        if (first)
            box = childBox;
        else
            box.addInternalBox(childBox);
        first = false;
    }
    if (!first) setBoundingBox(box);
}

} // namespace collada
} // namespace lumora
