#pragma once

#include "lumora/core/IAttributeExchangingObject.h"
#include "lumora/io/IFileSystem.h"
#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/ICuller.h"
#include "lumora/scene/INodeRegisterer.h"
#include "lumora/video/IVideoDriver.h"

#include <boost/intrusive_ptr.hpp>

namespace lumora {
namespace scene {

class CSceneManager;

// The root of a scene: every node of the scene hangs below it.
class CSceneManagerRootNode : public CEmptySceneNode {
public:
    explicit CSceneManagerRootNode(CSceneManager* manager);

    uint32_t getType() const override { return ESNT_SCENE_MANAGER_ROOT; }
};

// Owns one scene and draws it with its driver; it loads scenes through its file system and culls with
// its culler against the active camera.
class CSceneManager : public INodeRegisterer, public virtual io::IAttributeExchangingObject {
public:
    CSceneManager(const boost::intrusive_ptr<video::IVideoDriver>& driver,
                  const boost::intrusive_ptr<io::IFileSystem>& fileSystem,
                  const boost::intrusive_ptr<ICuller>& culler);
    ~CSceneManager() override;
    CSceneManager(const CSceneManager&) = delete;
    CSceneManager& operator=(const CSceneManager&) = delete;

    // This manager keeps no render lists of its own, so it knows no pass; nodes register through
    // getRegisterer, which a game's manager points at its lists.
    bool registerNodeForRendering(ISceneNode* node, uint32_t context,
                                  const boost::intrusive_ptr<video::CMaterial>& material, void* renderData,
                                  uint32_t pass, const float* sortPosition, int32_t layer) override;

    video::IVideoDriver* getVideoDriver() const { return driver_.get(); }
    io::IFileSystem* getFileSystem() const { return fileSystem_.get(); }
    ICuller* getCuller() const { return culler_.get(); }
    ISceneNode* getRootSceneNode() const { return rootNode_.get(); }

    // Where nodes register their parts; the manager itself unless set otherwise (null restores it).
    INodeRegisterer* getRegisterer() const { return registerer_; }
    void setRegisterer(INodeRegisterer* registerer) { registerer_ = registerer ? registerer : this; }

    // The camera the scene is culled and drawn for; null allowed. A new camera is announced to the
    // culler.
    void setActiveCamera(const boost::intrusive_ptr<CCameraSceneNode>& camera);
    CCameraSceneNode* getActiveCamera() const { return activeCamera_.get(); }

private:
    boost::intrusive_ptr<CSceneManagerRootNode> rootNode_;
    boost::intrusive_ptr<video::IVideoDriver> driver_;
    boost::intrusive_ptr<io::IFileSystem> fileSystem_;
    boost::intrusive_ptr<ICuller> culler_;
    INodeRegisterer* registerer_;
    boost::intrusive_ptr<CCameraSceneNode> activeCamera_;
};

} // namespace scene
} // namespace lumora
