#pragma once

#include "lumora/core/IReferenceCounted.h"

#include <cstdint>

namespace lumora {
namespace scene {

class CSceneManager;

// Decides each frame which nodes the scene manager draws, and counts its work for the manager's
// statistics.
class ICuller : public IReferenceCounted {
public:
    // A culler that animates the scene itself answers true; the scene manager then skips its walk.
    virtual bool animateScene(CSceneManager* manager, bool timeOnly) { return false; }
    virtual void onActiveCameraChanged(CSceneManager* manager) {}

    uint32_t getVisitedCount() const { return visitedCount_; }
    uint32_t getTestedCount() const { return testedCount_; }
    uint32_t getCulledCount() const { return culledCount_; }
    virtual uint32_t getAnimatedCount() const { return 0; }

protected:
    uint32_t visitedCount_ = 0;
    uint32_t testedCount_ = 0;
    uint32_t culledCount_ = 0;
};

// The culler that walks the node tree against the active camera's frustum.
class CSceneGraphCuller : public ICuller {};

} // namespace scene
} // namespace lumora
