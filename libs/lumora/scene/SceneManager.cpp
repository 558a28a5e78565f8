// CSceneManager: construction, the root node, factories, look-ups, the deletion queue and its
// attributes. Its frame, render lists and scene files are in SceneManagerFrame.cpp, RenderLists.cpp
// and SceneFile.cpp.
#include "lumora/scene/SceneManager.h"

#include "lumora/collada/ParticleSystemSceneNode.h"
#include "lumora/io/IAttributes.h"
#include "lumora/scene/DefaultSceneNodeFactory.h"

namespace lumora {
namespace scene {

CSceneManagerRootNode::CSceneManagerRootNode(CSceneManager* manager) : CEmptySceneNode(0) {
    setName("Scene Manager Root");
    setSceneManager(manager);
}

// The manager reads the name and id back from this node, so the root's own state is still saved. A
// root that has outlived its manager writes nothing.
void CSceneManagerRootNode::serializeAttributes(io::IAttributes* out,
                                                io::SAttributeReadWriteOptions* options) const {
    if (CSceneManager* manager = getSceneManager()) manager->serializeAttributes(out, options);
}

// The manager sets the values on this node through its setters; calling this method from there
// would recurse without end.
void CSceneManagerRootNode::deserializeAttributes(io::IAttributes* in,
                                                  io::SAttributeReadWriteOptions* options) {
    if (CSceneManager* manager = getSceneManager()) manager->deserializeAttributes(in, options);
}

CSceneManager::CSceneManager(const boost::intrusive_ptr<video::IVideoDriver>& driver,
                             const boost::intrusive_ptr<io::IFileSystem>& fileSystem,
                             const boost::intrusive_ptr<ICuller>& culler)
    : currentDriver_(driver.get()), driver_(driver), fileSystem_(fileSystem), culler_(culler),
      registerer_(this) {
    // The driver may be null here.
    if (driver_) driver_->setClearStencil(127);
    rootNode_ = new CSceneManagerRootNode(this);
    collider_ = new CSceneCollider(this, driver_);
    const video::SColor shadow(0, 0, 0, 150);
    for (video::SColor& color : shadowColors_)
        color = shadow;
    // Registered first and therefore asked last, so a factory added later can take over a type
    // name.
    registerSceneNodeFactory(new CDefaultSceneNodeFactory(this, fileSystem_));
}

CSceneManager::~CSceneManager() {
    // Runs first, while the root, camera and collider still exist for the nodes being removed.
    processDeletionQueue();
    collider_.reset();
    activeCamera_.reset();
    factories_.clear();
    culler_.reset();
    // Nodes that outlive the scene must not point at this manager.
    rootNode_->setSceneManager(nullptr);
    rootNode_.reset();
    views_.clear();
    ikAnimators_.clear();
    // Comes before driver_ is reset, so this manager still holds the driver while the shared data
    // goes.
    collada::IParticleSystemSceneNode::releaseSharedRenderData();
    driver_.reset();
    fileSystem_.reset();
}

void CSceneManager::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const {
    if (!out) return;
    out->addString("Name", rootNode_->getName(), false);
    out->addInt("Id", rootNode_->getID(), false);
    out->addColorf("AmbientLight", ambientLight_, false);
}

// Name, id and ambient light are assigned without checking that the attributes are present.
void CSceneManager::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
    if (!in) return;
    rootNode_->setName(in->getAttributeAsString("Name"));
    rootNode_->setID(in->getAttributeAsInt("Id"));
    ambientLight_ = in->getAttributeAsColorf("AmbientLight");
    // The root always sits at the origin, visible and never culled.
    rootNode_->setPosition(core::vector3df(0, 0, 0));
    rootNode_->setRotation(core::quaternion(0, 0, 0, 1));
    rootNode_->setScale(core::vector3df(1, 1, 1));
    rootNode_->setVisible(true);
    // With EAC_OFF the graph culler answers INTERSECTING without a box test, so its walk goes on
    // to the children instead of dropping or accepting the whole scene at once.
    rootNode_->setAutomaticCulling(0, EAC_OFF);
    // CSceneFileWriter stops at a debug object, so a root marked as one would save an empty scene.
    rootNode_->setIsDebugObject(false);
    // Must follow the setters above, so that the absolute transformation reflects the reset
    // placement.
    rootNode_->updateAbsoluteTransformation();
}

boost::intrusive_ptr<ISceneNode> CSceneManager::getSceneNodeFromId(int32_t id, ISceneNode* start) {
    return (start ? start : rootNode_.get())->getSceneNodeFromId(id);
}

boost::intrusive_ptr<ISceneNode> CSceneManager::getSceneNodeFromUID(const char* uid, ISceneNode* start) {
    return (start ? start : rootNode_.get())->getSceneNodeFromUID(uid);
}

boost::intrusive_ptr<ISceneNode> CSceneManager::getSceneNodeFromName(const char* name, ISceneNode* start) {
    return (start ? start : rootNode_.get())->getSceneNodeFromName(name);
}

boost::intrusive_ptr<ISceneNode> CSceneManager::getSceneNodeFromType(uint32_t type, ISceneNode* start) {
    return (start ? start : rootNode_.get())->getSceneNodeFromType(type);
}

uint32_t CSceneManager::getSceneNodesFromType(uint32_t type, NodeList& out, ISceneNode* start) {
    // Only this call's finds are counted: if out held 3 nodes and ends with 5, the answer is 2.
    const size_t before = out.size();
    (start ? start : rootNode_.get())->getSceneNodesFromType(type, out);
    return static_cast<uint32_t>(out.size() - before);
}

// The deletion queue and the waiting IK animators are not touched, so queued nodes stay referenced
// until processDeletionQueue runs.
void CSceneManager::clear() {
    rootNode_->removeAll();
    views_.clear();
    collada::IParticleSystemSceneNode::releaseSharedRenderData();
}

void CSceneManager::registerSceneNodeFactory(const boost::intrusive_ptr<ISceneNodeFactory>& factory) {
    if (factory) factories_.push_back(factory);
}

boost::intrusive_ptr<ISceneNode> CSceneManager::addSceneNode(const char* typeName, ISceneNode* parent) {
    if (!parent) parent = rootNode_.get();
    // Walks from the newest factory to the oldest; a null answer passes the name on to the next
    // one.
    for (auto factory = factories_.rbegin(); factory != factories_.rend(); ++factory) {
        if (boost::intrusive_ptr<ISceneNode> node = (*factory)->addSceneNode(typeName, parent)) return node;
    }
    return nullptr;
}

void CSceneManager::setActiveCamera(const boost::intrusive_ptr<CCameraSceneNode>& camera) {
    // Setting the same camera again does not notify the culler.
    if (camera == activeCamera_) return;
    // Stored before the notification, so a culler that asks the manager gets the new camera.
    activeCamera_ = camera;
    if (culler_) culler_->onActiveCameraChanged(this);
}

// drawList publishes the entry before it calls the node's render, so a node can ask about itself
// while it draws. The pointers are not counted references.
ISceneNode* CSceneManager::getCurrentRenderEntry(void** renderData, int32_t* key) const {
    if (renderData) *renderData = currentEntry_.renderData;
    if (key) *key = currentEntry_.key;
    return currentEntry_.node;
}

// While the last entry of a list is drawn, this is the end marker, whose node is null.
ISceneNode* CSceneManager::getNextRenderEntry(void** renderData, int32_t* key) const {
    if (renderData) *renderData = nextEntry_.renderData;
    if (key) *key = nextEntry_.key;
    return nextEntry_.node;
}

void CSceneManager::setShadowColors(const video::SColor (&colors)[4]) {
    for (int i = 0; i < 4; ++i)
        shadowColors_[i] = colors[i];
}

// The queue's counted reference keeps the node alive until the queue is processed, even if its
// other owners let go.
void CSceneManager::queueNodeForDeletion(const boost::intrusive_ptr<ISceneNode>& node) {
    if (node) deletionQueue_.push_back(node);
}

void CSceneManager::processDeletionQueue() {
    NodeList queued;
    // Taking the whole queue first keeps the loop valid if a removal queues more nodes; those wait
    // for the next call.
    queued.swap(deletionQueue_);
    for (const boost::intrusive_ptr<ISceneNode>& node : queued)
        node->remove();
}

void CSceneManager::addIKAnimator(const boost::intrusive_ptr<ISceneNodeAnimator>& animator) {
    if (animator) ikAnimators_.push_back(animator);
}

// Each registration is good for one run, because the list is emptied by the swap; an animator
// added during the run waits for the next one.
void CSceneManager::runIKAnimators(float delta) {
    std::vector<boost::intrusive_ptr<ISceneNodeAnimator>> animators;
    animators.swap(ikAnimators_);
    // The animators get no node, and the fraction of delta is cut off: 16.7 arrives as 16.
    for (const auto& animator : animators)
        animator->animateNode(nullptr, static_cast<uint32_t>(delta));
}

} // namespace scene
} // namespace lumora
