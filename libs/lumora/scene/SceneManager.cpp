#include "lumora/scene/SceneManager.h"

namespace lumora {
namespace scene {

CSceneManagerRootNode::CSceneManagerRootNode(CSceneManager* manager) : CEmptySceneNode(0) {
    setName("Scene Manager Root");
    setSceneManager(manager);
}

CSceneManager::CSceneManager(const boost::intrusive_ptr<video::IVideoDriver>& driver,
                             const boost::intrusive_ptr<io::IFileSystem>& fileSystem,
                             const boost::intrusive_ptr<ICuller>& culler)
    : driver_(driver), fileSystem_(fileSystem), culler_(culler), registerer_(this) {
    rootNode_ = new CSceneManagerRootNode(this);
}

CSceneManager::~CSceneManager() {
    activeCamera_.reset();
    culler_.reset();
    // Nodes that outlive the scene must not point at this manager.
    rootNode_->setSceneManager(nullptr);
    rootNode_.reset();
}

bool CSceneManager::registerNodeForRendering(ISceneNode* node, uint32_t context,
                                             const boost::intrusive_ptr<video::CMaterial>& material,
                                             void* renderData, uint32_t pass, const float* sortPosition,
                                             int32_t layer) {
    return false;
}

void CSceneManager::setActiveCamera(const boost::intrusive_ptr<CCameraSceneNode>& camera) {
    if (camera == activeCamera_) return;
    activeCamera_ = camera;
    if (culler_) culler_->onActiveCameraChanged(this);
}

} // namespace scene
} // namespace lumora
