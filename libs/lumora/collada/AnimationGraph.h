#pragma once

#include "lumora/collada/IObject.h"

namespace lumora {
namespace collada {

// The run-time object of an animation-graph record. The engine evaluates no graph: it keeps the record
// (and, through the database handle, its file) for a game that reads it.
class CAnimationGraph : public IObject {
public:
    CAnimationGraph(const CColladaDatabase& database, const SResRecord& record)
        : IObject(database), record_(record) {}

    const SResRecord& getRecord() const { return record_; }

private:
    SResRecord record_;
};

} // namespace collada
} // namespace lumora
