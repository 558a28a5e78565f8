#pragma once

#include "lumora/collada/AnimationGraph.h"
#include "lumora/collada/IObject.h"
#include "lumora/collada/ParametricController.h"

#include <boost/intrusive_ptr.hpp>

#include <memory>
#include <vector>

namespace lumora {
namespace collada {

class CAnimationSet;

// The run-time object of an animation-package record: the animation set of the same name, the
// package's clip names resolved to clips of that set, its parametric controllers (which name their
// clips through that table) and one slot per animation graph of the record. Its id is the record's
// name; the database handle keeps the record loaded.
class CAnimationPackage : public IObject {
public:
    CAnimationPackage(const CColladaDatabase& database, const SResRecord& record);

    // The package record of the database at the index; null outside the list.
    static SResRecord getRecord(const CColladaDatabase& database, int32_t index);

    const SResRecord& getRecord() const { return record_; }
    CAnimationSet* getAnimationSet() const { return animationSet_.get(); }
    // One entry per clip record; (0xFFFFFFFF, 0xFFFFFFFF) for a clip that did not resolve.
    SClipTable getClipReferences() const { return {clipReferences_.get(), clipCount_}; }
    const std::vector<boost::intrusive_ptr<IParametricController>>& getControllers() const {
        return controllers_;
    }
    // The graph slots: nothing in the engine makes graphs, so they stay empty.
    const std::vector<boost::intrusive_ptr<CAnimationGraph>>& getGraphs() const { return graphs_; }

private:
    void resolveClips();

    SResRecord record_;
    boost::intrusive_ptr<CAnimationSet> animationSet_;
    std::unique_ptr<SClipReference[]> clipReferences_;
    uint32_t clipCount_ = 0;
    std::vector<boost::intrusive_ptr<CAnimationGraph>> graphs_;
    std::vector<boost::intrusive_ptr<IParametricController>> controllers_;
};

} // namespace collada
} // namespace lumora
