#pragma once

#include "lumora/collada/CameraDescription.h"
#include "lumora/collada/IObject.h"
#include "lumora/scene/TargetCameraSceneNode.h"

namespace lumora {
namespace collada {

// A camera made from a scene-database camera description, which the node reads for as long as it
// lives; its database handle keeps the description loaded. Its object id is the description's id.
class CCameraSceneNode : public scene::CTargetCameraSceneNode, public IObject {
public:
    CCameraSceneNode(const CColladaDatabase& database, const SCameraDescription* description);

    uint32_t getType() const override { return scene::ESNT_DATABASE_CAMERA; }
    const char* getUID() const override { return getId(); }
    // The reference to the node the camera looks at, "" for none.
    const char* getTargetReference() const { return description_->target ? description_->target : ""; }

protected:
    const SCameraDescription& getDescription() const { return *description_; }

private:
    const SCameraDescription* description_;
};

} // namespace collada
} // namespace lumora
