#pragma once

#include "lumora/core/IReferenceCounted.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <vector>

namespace lumora {
namespace scene {

class CSceneManager;
class ISceneNode;

// Decides each frame which nodes the scene manager draws: visible parts are registered into the
// manager's render lists. It counts its work for the manager's statistics.
class ICuller : public IReferenceCounted {
public:
    using NodeList = std::vector<boost::intrusive_ptr<ISceneNode>>;

    // A culler that animates the scene itself answers true; the scene manager then skips its walk.
    virtual bool animateScene(CSceneManager* manager, bool timeOnly) { return false; }
    // Culls the subtree of start (the root when null) with the manager's active camera, which the
    // caller guarantees. The counters hold this walk's numbers afterwards.
    virtual void cull(CSceneManager* manager, const boost::intrusive_ptr<ISceneNode>& start) = 0;
    // Culls each start in order; the counters hold the sums afterwards.
    virtual void cullList(CSceneManager* manager, const NodeList& starts) = 0;

    // Notifications that let a culler with structures of its own follow the scene. A node's animators
    // changing gives (null, node).
    virtual void onChildChanged(ISceneNode* parent, ISceneNode* child) {}
    virtual void onVisibilityChanged(ISceneNode* node) {}
    virtual void onActiveCameraChanged(CSceneManager* manager) {}
    virtual void onNodeEnteredScene(CSceneManager* manager, ISceneNode* node) {}

    // Nodes examined, box tests made and tests that answered outside, in the last cull.
    uint32_t getVisitedCount() const { return visitedCount_; }
    uint32_t getTestedCount() const { return testedCount_; }
    uint32_t getCulledCount() const { return culledCount_; }
    virtual uint32_t getAnimatedCount() const { return 0; }

protected:
    uint32_t visitedCount_ = 0;
    uint32_t testedCount_ = 0;
    uint32_t culledCount_ = 0;
};

// Walks the node tree afresh each frame and tests node boxes against the active camera's frustum,
// by each node's automatic-culling mode.
class CSceneGraphCuller : public ICuller {
public:
    void cull(CSceneManager* manager, const boost::intrusive_ptr<ISceneNode>& start) override;
    void cullList(CSceneManager* manager, const NodeList& starts) override;
};

} // namespace scene
} // namespace lumora
