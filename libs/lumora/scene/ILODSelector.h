#pragma once

#include "lumora/core/IReferenceCounted.h"
#include "lumora/io/IWriteFile.h"
#include "lumora/math/Aabbox3d.h"
#include "lumora/scene/SceneNodeTypes.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace lumora {
namespace scene {

class CCameraSceneNode;

// Selector kinds, as four-letter codes like the node types.
constexpr uint32_t ELODS_DISTANCE = makeTypeCode("rang");
constexpr uint32_t ELODS_PROJECTED_AREA = makeTypeCode("proj");

// Chooses which detail level of a node to show from the camera and the node's box. Level 0 is the
// most detailed; selectors keep no per-node state, so one may serve many nodes.
class ILODSelector : public IReferenceCounted {
public:
    // The camera may be null. A maximum distance of at least 0 sends everything that far or farther
    // to the coarsest level; negative means no limit.
    virtual uint32_t selectLevel(CCameraSceneNode* camera, const core::aabbox3df& box, uint32_t currentLevel,
                                 float maxDistance) = 0;
    virtual uint32_t getLevelCount() const = 0;
    virtual uint32_t getType() const = 0;
    // Thresholds and hysteresis values as 4-byte floats, then the name with a length word.
    virtual void writeTo(const boost::intrusive_ptr<io::IWriteFile>& file) = 0;
    virtual const char* getName() const { return nullptr; }
    virtual void setName(const char* name) {}
};

} // namespace scene
} // namespace lumora
