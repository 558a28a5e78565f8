#pragma once

#include "lumora/core/IAttributeExchangingObject.h"
#include "lumora/math/Aabbox3d.h"
#include "lumora/math/Matrix4.h"
#include "lumora/math/Quaternion.h"
#include "lumora/scene/CullingProcess.h"
#include "lumora/scene/IRenderable.h"
#include "lumora/scene/ISceneNodeAnimator.h"
#include "lumora/scene/ITriangleSelector.h"
#include "lumora/scene/SRenderTree.h"
#include "lumora/scene/SceneNodeFlags.h"
#include "lumora/scene/SceneNodeTypes.h"
#include "lumora/video/material/Material.h"

#include <boost/intrusive/list.hpp>
#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace lumora {
namespace scene {

class CSceneManager;

// A node's link in its parent's child list; both pointers are null while the node has no parent.
using SceneNodeSiblingHook =
    boost::intrusive::list_base_hook<boost::intrusive::link_mode<boost::intrusive::safe_link>>;

// Base of every object in the 3D scene. Transformations are rebuilt only when a part changed, tracked
// by bits of one flags word (ESceneNodeFlag); children hang in an intrusive list so that walking the
// tree allocates nothing. The parent and the scene manager are not counted; a parent holds one
// reference on each child.
class ISceneNode : public IRenderable,
                   public SceneNodeSiblingHook,
                   public virtual io::IAttributeExchangingObject {
public:
    using ChildList = boost::intrusive::list<ISceneNode, boost::intrusive::base_hook<SceneNodeSiblingHook>,
                                             boost::intrusive::constant_time_size<false>>;
    using AnimatorList = std::list<boost::intrusive_ptr<ISceneNodeAnimator>>;
    using NodeList = std::vector<boost::intrusive_ptr<ISceneNode>>;

    ISceneNode(int32_t id, const core::vector3df& position, const core::quaternion& rotation,
               const core::vector3df& scale);
    ~ISceneNode() override;
    ISceneNode(const ISceneNode&) = delete;
    ISceneNode& operator=(const ISceneNode&) = delete;

    void render(uint32_t part) override {}
    void renderThroughDelegate(uint32_t part) override;
    bool registerPart(uint32_t part) override { return true; }
    bool registerPartThroughDelegate(uint32_t part) override;

    // Runs the animators (when the node is animated, ESNF_ANIMATED), in list order.
    virtual void animateAnimators(uint32_t timeMs);
    virtual void onAnimate(uint32_t timeMs) {}
    virtual void updateAnimatorsTime(uint32_t time);
    virtual void onUpdateTime(uint32_t time) {}
    // Makes the record a group: this node's leaf, then one group per child.
    virtual void buildRenderTree(SRenderTree* tree);
    virtual int32_t getPartMaterialKey(uint32_t part) const { return -1; }

    virtual const char* getName() const { return name_.c_str(); }
    virtual void setName(const char* name) { name_ = name ? name : ""; }
    virtual void setName(const std::string& name) { name_ = name; }

    virtual const core::aabbox3df& getBoundingBox() const = 0;
    // The local box under the absolute transformation, recomputed when ESNF_BOX_DIRTY says it is stale.
    virtual const core::aabbox3df& getAbsoluteBoundingBox();
    virtual void getPartAbsoluteBoundingBox(uint32_t part, core::aabbox3df& out) {
        out = getAbsoluteBoundingBox();
    }
    virtual const core::matrix4& getAbsoluteTransformation() const { return absoluteTransformation_; }

    virtual void setVisible(bool visible);
    virtual bool isEffectivelyVisible() const {
        return (flags_ & ESNF_EFFECTIVELY_VISIBLE) == ESNF_EFFECTIVELY_VISIBLE;
    }
    // Hands each renderable part to the culler's process; a plain node has none.
    virtual void enumerateParts(SCullingProcess& process) {}

    virtual int32_t getID() const { return id_; }
    virtual void setID(int32_t id) { id_ = id; }
    virtual const char* getUID() const { return ""; }
    virtual const char* getScopeID() const { return ""; }

    virtual void addChild(const boost::intrusive_ptr<ISceneNode>& child);
    virtual bool removeChild(const boost::intrusive_ptr<ISceneNode>& child);
    virtual void removeAll();
    virtual void remove();

    virtual void addAnimator(const boost::intrusive_ptr<ISceneNodeAnimator>& animator);
    virtual void removeAnimator(const boost::intrusive_ptr<ISceneNodeAnimator>& animator);
    virtual void removeAnimators();

    virtual boost::intrusive_ptr<video::CMaterial> getMaterial(uint32_t part);
    virtual uint32_t getMaterialCount() const { return 0; }

    virtual const core::vector3df& getScale() const { return scale_; }
    virtual void setScale(const core::vector3df& scale);
    virtual const core::quaternion& getRotation() const { return rotation_; }
    virtual void setRotation(const core::quaternion& rotation);
    virtual const core::vector3df& getPosition() const { return position_; }
    virtual void setPosition(const core::vector3df& position);

    virtual void setAutomaticCulling(uint32_t part, uint32_t mode) {
        flags_ = (flags_ & ~ESNF_CULLING_MASK) | (mode & ESNF_CULLING_MASK);
    }
    virtual uint32_t getAutomaticCulling(uint32_t part) const { return flags_ & ESNF_CULLING_MASK; }

    // Nodes made from a scene database answer their source entry.
    virtual const void* getDatabaseEntry() const { return nullptr; }
    virtual uint32_t getDatabaseEntryValue() const { return 0; }

    virtual void setTriangleSelector(const boost::intrusive_ptr<ITriangleSelector>& selector) {
        triangleSelector_ = selector;
    }

    // Brings the absolute transformation up to date when this node or its parent moved
    // (ESNF_ABSOLUTE_DIRTY);
    // answers whether it recomputed.
    virtual bool updateAbsoluteTransformation();

    virtual uint32_t getType() const { return ESNT_UNKNOWN; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    virtual boost::intrusive_ptr<ISceneNode> clone() = 0;

    // Added to the node's distance when transparent parts are sorted.
    virtual void setCameraOffset(float offset) { cameraOffset_ = offset; }
    virtual float getCameraOffset() const { return cameraOffset_; }
    virtual void setRenderingLayer(int32_t layer) { renderingLayer_ = layer; }
    virtual int32_t getRenderingLayer() const { return renderingLayer_; }

    // Database-made nodes restore their first position, rotation and scale.
    virtual void resetFromDatabase(bool recursive) {}
    virtual void setSubclassFlag(bool on) {}
    virtual void stopAnimation() { removeAnimators(); }
    // Gives the node and its whole subtree the manager.
    virtual void setSceneManager(CSceneManager* manager);
    virtual void onEffectiveVisibilityChanged(bool visible) {}
    virtual void onSceneManagerChanged() {}

    void setPositionXYZ(float x, float y, float z) { setPosition(core::vector3df(x, y, z)); }
    core::vector3df getAbsolutePosition() const { return absoluteTransformation_.getTranslation(); }
    const core::matrix4& getRelativeTransformation();
    // Places the node in the world directly; position, rotation and scale follow from the matrix.
    void setAbsoluteTransformation(const core::matrix4& transformation);
    // With recursive, brings the whole subtree up to date.
    void refreshAbsolutePosition(bool recursive);
    bool hasRelativeTransformation() const { return (flags_ & ESNF_PARTS_IDENTITY) != ESNF_PARTS_IDENTITY; }
    void setIsDebugObject(bool debug) { setFlag(ESNF_DEBUG_OBJECT, debug); }
    bool isDebugObject() const { return (flags_ & ESNF_DEBUG_OBJECT) != 0; }
    // Whether the per-frame passes run the node's animators (ESNF_ANIMATED).
    void setAnimating(bool on) { setFlag(ESNF_ANIMATED, on); }
    bool isAnimating() const { return (flags_ & ESNF_ANIMATED) != 0; }

    ISceneNode* getParent() const { return parent_; }
    CSceneManager* getSceneManager() const { return sceneManager_; }
    const ChildList& getChildren() const { return children_; }
    const AnimatorList& getAnimators() const { return animators_; }
    uint32_t getFlags() const { return flags_; }
    ITriangleSelector* getTriangleSelector() const { return triangleSelector_.get(); }

    // The node whose render and registration are used for this one; the node itself at first.
    ISceneNode* getRenderDelegate() const { return renderDelegate_; }
    void setRenderDelegate(ISceneNode* node) { renderDelegate_ = node ? node : this; }
    // Starts loading what drawing the node reads first, for a list walk to ask a few nodes ahead.
    void prefetchForRender() const { __builtin_prefetch(&renderDelegate_); }

    // An application object the node holds one reference on; clones share it.
    void setUserData(const boost::intrusive_ptr<IReferenceCounted>& data) { userData_ = data; }
    IReferenceCounted* getUserData() const { return userData_.get(); }

    // Look-ups in the subtree of this node (the node included), first match in pre-order. Texts
    // compare ignoring ASCII case; ESNT_ANY matches every type.
    boost::intrusive_ptr<ISceneNode> getSceneNodeFromName(const char* name);
    boost::intrusive_ptr<ISceneNode> getSceneNodeFromUID(const char* uid);
    boost::intrusive_ptr<ISceneNode> getSceneNodeFromScopeID(const char* scopeId);
    boost::intrusive_ptr<ISceneNode> getSceneNodeFromType(uint32_t type);
    boost::intrusive_ptr<ISceneNode> getSceneNodeFromId(int32_t id);
    // Append every match in pre-order and answer the number of nodes visited.
    uint32_t getSceneNodesFromType(uint32_t type, NodeList& out);
    uint32_t getSceneNodesFromName(const char* name, NodeList& out);

    // The per-frame passes over the subtree; each answers the number of nodes visited.
    uint32_t runAnimationPass(uint32_t timeMs);
    uint32_t runTimePass(uint32_t time);
    uint32_t runTransformationPass();
    // The pass a scene-database model runs over its own subtree when it registers.
    uint32_t runDatabaseModelPass(uint32_t timeMs);

protected:
    // Copies the base members of the source into this fresh clone (children and animators cloned).
    void cloneMembers(ISceneNode* source);
    void setFlag(uint32_t bits, bool on) { flags_ = on ? flags_ | bits : flags_ & ~bits; }
    void markChildrenToUpdate();
    // setVisible on every child, in list order.
    void setChildrenVisible(bool visible);
    // Used by the camera, which sets its rotation without touching the change bits.
    void setRotationField(const core::quaternion& rotation) { rotation_ = rotation; }
    // Used by nodes that compute their own absolute transformation (billboards).
    void setAbsoluteTransformationField(const core::matrix4& transformation) {
        absoluteTransformation_ = transformation;
    }

private:
    friend class SSceneNodeWalker;

    void updateRelativeTransformation();
    // Recomputes the absolute transformation and, when it changed, keeps ESNF_ABSOLUTE_DIRTY for the
    // children.
    void updateAndMarkMoved();
    // Pushes the parent-visible bit into the subtree of each child.
    void propagateParentVisibility(bool parentVisible);
    void notifyCullerOfChild(ISceneNode* parent, ISceneNode* child) const;
    // A node taken out of the scene forgets its manager, with its whole subtree: it may outlive it.
    void forgetSceneManager();
    // Unlinks every child, keeping the reference the list held for each in `detached`.
    void detachChildren(std::vector<ISceneNode*>& detached);
    // Drops the children without recursion, however deep the tree below them is.
    void releaseChildren();

    std::string name_;
    core::matrix4 absoluteTransformation_;
    core::matrix4 relativeTransformation_;
    core::vector3df position_;
    core::quaternion rotation_;
    core::vector3df scale_;
    core::aabbox3df absoluteBoundingBox_;
    ISceneNode* parent_ = nullptr;
    ChildList children_;
    AnimatorList animators_;
    int32_t id_;
    CSceneManager* sceneManager_ = nullptr;
    ISceneNode* renderDelegate_;
    boost::intrusive_ptr<ITriangleSelector> triangleSelector_;
    uint32_t flags_;
    boost::intrusive_ptr<IReferenceCounted> userData_;
    float cameraOffset_ = 0.0f;
    int32_t renderingLayer_ = 0;
};

} // namespace scene
} // namespace lumora
