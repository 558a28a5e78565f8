#pragma once

#include "lumora/collada/ColladaDatabase.h"
#include "lumora/scene/EmptySceneNode.h"

namespace lumora {
namespace collada {

// The plain node of a scene database ('daen'): its name and first transformation come from its node
// record, which it can restore, and its box can be made from its mesh-like children. Its database
// handle keeps the record loaded.
class CSceneNode : public scene::CEmptySceneNode {
public:
    // Without a record the node has no name, no identifiers and an identity transformation.
    CSceneNode(const CColladaDatabase& database, const SResRecord& record, int32_t id = 0);

    const char* getUID() const override;
    const char* getScopeID() const override;
    // The record's extra data and its first word; none and 0 without.
    const void* getDatabaseEntry() const override;
    uint32_t getDatabaseEntryValue() const override;
    uint32_t getType() const override { return scene::ESNT_DATABASE_NODE; }
    // Position, rotation and scale back to the record's, for the whole subtree when recursive.
    void resetFromDatabase(bool recursive) override;
    // The union of the children's boxes ('daeM', 'daeb', 'daem', 'daes', 'daen' children only, each
    // under its relative transformation; grouping children measured first); unchanged without such
    // children.
    virtual void updateBoundingBoxFromChildren();

    const CColladaDatabase& getDatabase() const { return database_; }
    const SResRecord& getRecord() const { return record_; }

private:
    CColladaDatabase database_;
    SResRecord record_;
};

} // namespace collada
} // namespace lumora
