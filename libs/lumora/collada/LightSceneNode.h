#pragma once

#include "lumora/collada/ColladaDatabase.h"
#include "lumora/scene/LightSceneNode.h"

namespace lumora {
namespace collada {

// A light made from a light record of a scene database; its handle keeps the record loaded. The
// factory gives the light its type and colours.
class CLightSceneNode : public scene::CLightSceneNode {
public:
    CLightSceneNode(const CColladaDatabase& database, const SResRecord& light)
        : database_(database), record_(light) {}

    // The record's id, "" without one.
    const char* getUID() const override {
        const char* id = record_.text(dbrecord::kId);
        return id ? id : "";
    }
    const SResRecord& getRecord() const { return record_; }

private:
    CColladaDatabase database_;
    SResRecord record_;
};

} // namespace collada
} // namespace lumora
