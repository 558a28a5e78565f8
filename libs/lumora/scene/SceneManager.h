#pragma once

#include "lumora/core/IAttributeExchangingObject.h"
#include "lumora/core/Sorting.h"
#include "lumora/io/IFileSystem.h"
#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/IBatchCompiler.h"
#include "lumora/scene/ICuller.h"
#include "lumora/scene/INodeRegisterer.h"
#include "lumora/scene/IRenderView.h"
#include "lumora/scene/ISceneNodeFactory.h"
#include "lumora/scene/ISceneUserDataSerializer.h"
#include "lumora/scene/SceneCollider.h"
#include "lumora/video/IVideoDriver.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace lumora {
namespace scene {

class CSceneManager;

// The root of a scene: every node of the scene hangs below it. Its attributes are the manager's.
class CSceneManagerRootNode : public CEmptySceneNode {
public:
    explicit CSceneManagerRootNode(CSceneManager* manager);

    uint32_t getType() const override { return ESNT_SCENE_MANAGER_ROOT; }
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;
};

// Owns one scene: each frame it animates the scene, culls it against the active camera so that the
// visible parts register into its render lists, and draws the lists in a fixed order. Nodes leave the
// scene during a frame only through the deletion queue. A game's manager derives from it and overrides
// registerNodeForRendering and drawRenderLists.
class CSceneManager : public INodeRegisterer, public virtual io::IAttributeExchangingObject {
public:
    using NodeList = std::vector<boost::intrusive_ptr<ISceneNode>>;

    // Render-list entries. They hold no references: the scene keeps its nodes alive through the frame
    // and a material stays its node's.
    struct SUnsortedNodeEntry {
        ISceneNode* node = nullptr;
        void* renderData = nullptr;
        int32_t getKey() const { return 0; }
    };
    struct SRenderDataSortNodeEntry {
        ISceneNode* node = nullptr;
        void* renderData = nullptr;
        int32_t getKey() const { return 0; }
        bool operator<(const SRenderDataSortNodeEntry& other) const;
    };
    // Lowest rendering layer first, then nearest; the layer is read from the node at each comparison.
    struct SDrawLayerDistanceNodeEntry {
        ISceneNode* node = nullptr;
        void* renderData = nullptr;
        double distance = 0.0;
        int32_t getKey() const;
        bool operator<(const SDrawLayerDistanceNodeEntry& other) const;
    };
    // Sorted highest layer first, then grouped by material for batching.
    struct SDefaultNodeEntry {
        ISceneNode* node = nullptr;
        void* renderData = nullptr;
        video::CMaterial* material = nullptr;
        int32_t layer = 0;
        int32_t getKey() const { return layer; }
    };
    // Sorted highest layer first, then farthest first, then as the default entries.
    struct STransparentNodeEntry {
        ISceneNode* node = nullptr;
        void* renderData = nullptr;
        video::CMaterial* material = nullptr;
        int32_t layer = 0;
        float distance = 0.0f;
        int32_t getKey() const { return layer; }
    };

    // The driver's render state gets the clear-stencil value 127.
    CSceneManager(const boost::intrusive_ptr<video::IVideoDriver>& driver,
                  const boost::intrusive_ptr<io::IFileSystem>& fileSystem,
                  const boost::intrusive_ptr<ICuller>& culler);
    ~CSceneManager() override;
    CSceneManager(const CSceneManager&) = delete;
    CSceneManager& operator=(const CSceneManager&) = delete;

    // Enters one part into the list of its pass (E_RENDER_PASS); false for a pass this manager does not
    // know and for a camera that is already in the camera list.
    bool registerNodeForRendering(ISceneNode* node, uint32_t context,
                                  const boost::intrusive_ptr<video::CMaterial>& material, void* renderData,
                                  uint32_t pass, const float* sortPosition, int32_t layer) override;

    // "Name" and "Id" of the root, "AmbientLight"; reading them also resets the root's placement.
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    // Look-ups from start, the root when start is null.
    virtual boost::intrusive_ptr<ISceneNode> getSceneNodeFromId(int32_t id, ISceneNode* start = nullptr);
    virtual boost::intrusive_ptr<ISceneNode> getSceneNodeFromUID(const char* uid,
                                                                 ISceneNode* start = nullptr);
    virtual boost::intrusive_ptr<ISceneNode> getSceneNodeFromName(const char* name,
                                                                  ISceneNode* start = nullptr);
    virtual boost::intrusive_ptr<ISceneNode> getSceneNodeFromType(uint32_t type, ISceneNode* start = nullptr);
    virtual uint32_t getSceneNodesFromType(uint32_t type, NodeList& out, ISceneNode* start = nullptr);

    // Culling needs an active camera; without one the lists stay as they are.
    virtual void cullSubtree(const boost::intrusive_ptr<ISceneNode>& start);
    virtual void cullSubtrees(const NodeList& starts);
    // Registers every effectively visible node of the subtree without culling; answers the nodes visited.
    virtual uint32_t registerSubtree(ISceneNode* start);
    virtual void registerSubtrees(const NodeList& starts);

    // One frame's drawing: statistics reset, camera, culling (unless skipped), views, the lists. Lists
    // kept (clearLists false) can be drawn again by a drawAll that skips culling; the deletions queued
    // wait until they are cleared or dropped.
    virtual void drawAll(const NodeList& starts, bool skipCulling, bool clearLists);
    virtual void drawAll(const boost::intrusive_ptr<ISceneNode>& start, bool skipCulling, bool clearLists);
    // Empties the lists a drawAll kept, without drawing them, and lets the queued deletions go.
    virtual void dropRenderLists();
    // Makes the driver current for drawing and starts a frame's statistics.
    virtual void setCurrentDriver(video::IVideoDriver* driver);
    virtual void registerActiveCamera();
    virtual void drawRenderLists(video::IVideoDriver* driver, bool clearLists);
    // The same order for drawing into a collector: always clears, draws through the nodes' delegates.
    virtual void drawRenderLists(video::IVideoDriver* driver);
    virtual void drawViews();

    // Advances the scene by time milliseconds (-123456 takes the step from the engine's virtual clock)
    // and runs the animators; with timeOnly the animators only learn the new time.
    virtual void animate(float time, bool timeOnly);
    // Every node leaves the scene; the root, factories, culler and camera stay.
    virtual void clear();
    // A node made by the newest factory that knows the type name, under parent (null: the root).
    virtual boost::intrusive_ptr<ISceneNode> addSceneNode(const char* typeName, ISceneNode* parent = nullptr);

    void registerSceneNodeFactory(const boost::intrusive_ptr<ISceneNodeFactory>& factory);
    // The name the newest factory that knows the type code gives it; null when none does.
    const char* getSceneNodeTypeName(uint32_t typeCode) const;

    // Adds the nodes of a scene file under the root (the file's "vir_eroza" attributes are the
    // manager's); false when the file cannot be opened or read as XML, or holds no scene. Nodes made
    // before a failure stay.
    bool loadScene(const char* fileName, ISceneUserDataSerializer* serializer = nullptr);
    bool loadScene(io::IReadFile* file, ISceneUserDataSerializer* serializer = nullptr);
    // Writes the whole scene but its debug objects; false when the file or its writer cannot be made.
    bool saveScene(const char* fileName, ISceneUserDataSerializer* serializer = nullptr);
    bool saveScene(const io::WriteFilePtr& file, ISceneUserDataSerializer* serializer = nullptr);
    uint32_t getSceneNodeFactoryCount() const { return static_cast<uint32_t>(factories_.size()); }

    // The camera the scene is culled and drawn for; null allowed. A new camera is announced to the culler.
    void setActiveCamera(const boost::intrusive_ptr<CCameraSceneNode>& camera);
    CCameraSceneNode* getActiveCamera() const { return activeCamera_.get(); }
    const core::vector3df& getCameraPosition() const { return cameraPosition_; }

    // The entry being drawn and the one after it (a null node outside a list); outputs may be null.
    ISceneNode* getCurrentRenderEntry(void** renderData, int32_t* key) const;
    ISceneNode* getNextRenderEntry(void** renderData, int32_t* key) const;
    // The pass being drawn, ERP_NONE between draws.
    uint32_t getCurrentPass() const { return currentPass_; }

    void queueNodeForDeletion(const boost::intrusive_ptr<ISceneNode>& node);
    void processDeletionQueue();
    // Inverse-kinematics animators registered while the scene is animated run once after the walk.
    void addIKAnimator(const boost::intrusive_ptr<ISceneNodeAnimator>& animator);
    void runIKAnimators(float delta);
    // Draws a subtree into a batch collector's driver, opaque parts only.
    void drawIntoCollector(ISceneNode* start, IBatchCompiler& collector);

    void addRenderView(const boost::intrusive_ptr<IRenderView>& view) { views_.push_back(view); }

    ISceneNode* getRootSceneNode() const { return rootNode_.get(); }
    // The driver nodes draw with now: the main driver, or a collector's while drawIntoCollector runs.
    video::IVideoDriver* getVideoDriver() const { return currentDriver_; }
    video::IVideoDriver* getMainVideoDriver() const { return driver_.get(); }
    io::IFileSystem* getFileSystem() const { return fileSystem_.get(); }
    ICuller* getCuller() const { return culler_.get(); }
    CSceneCollider* getSceneCollisionManager() const { return collider_.get(); }
    // Another collision manager for the scene's picking, such as one whose rays a test chooses.
    void setSceneCollisionManager(const boost::intrusive_ptr<CSceneCollider>& collider) {
        collider_ = collider;
    }

    // Where nodes register their parts; the manager itself unless set otherwise (null restores it).
    INodeRegisterer* getRegisterer() const { return registerer_; }
    void setRegisterer(INodeRegisterer* registerer) { registerer_ = registerer ? registerer : this; }

    const video::SColorf& getAmbientLight() const { return ambientLight_; }
    void setAmbientLight(const video::SColorf& light) { ambientLight_ = light; }
    void setShadowColors(const video::SColor (&colors)[4]);
    const video::SColor* getShadowColors() const { return shadowColors_; }

    float getTime() const { return time_; }
    float getDeltaTime() const { return deltaTime_; }
    uint32_t getFrameCount() const { return frameCount_; }

    // This frame's statistics, zeroed by setCurrentDriver.
    uint32_t getTestedNodes() const { return testedNodes_; }
    uint32_t getCulledNodes() const { return culledNodes_; }
    uint32_t getVisitedNodes() const { return visitedNodes_; }
    uint32_t getAnimatedNodes() const { return animatedNodes_; }
    uint32_t getTimeUpdatedNodes() const { return timeUpdatedNodes_; }

    // The names the scene files use.
    const wchar_t* getSceneElementName() const { return L"vir_eroza"; }
    const wchar_t* getNodeElementName() const { return L"node"; }
    const wchar_t* getTypeAttributeName() const { return L"type"; }

protected:
    struct SRenderEntryRef {
        ISceneNode* node = nullptr;
        void* renderData = nullptr;
        int32_t key = 0;
    };

    // Appends the entries of the default and transparent orders; derived managers reuse them.
    void registerSolid(std::vector<SDefaultNodeEntry>& list, ISceneNode* node, void* renderData,
                       video::CMaterial* material, int32_t layer);
    void registerTransparent(std::vector<STransparentNodeEntry>& list, ISceneNode* node, void* renderData,
                             video::CMaterial* material, int32_t layer, const float* sortPosition);
    // The list pass 3 sends a material's parts to: ERP_TRANSPARENT, ERP_SECOND_SOLID or ERP_SOLID.
    uint32_t automaticPassOf(const video::CMaterial* material) const;
    // Passes 0 to 9 in the engine's order (0, 1, 4, 5, 2, 6, 7, 9); without shadow volumes pass 6 is
    // emptied instead of drawn. Pending deletions stay queued.
    void drawEnginePasses(video::IVideoDriver* driver, bool clearLists, bool throughDelegate,
                          bool withShadowVolumes);
    // The frame's lights: the driver's dynamic lights deleted, the ambient light set, and the light list
    // sorted and cut to the driver's number of dynamic lights.
    void prepareLights(video::IVideoDriver* driver);
    // Draws one list (pass p): each entry's node renders it, the current and next entries published.
    template <class Entry>
    void drawList(std::vector<Entry>& list, uint32_t pass, bool clearList, bool throughDelegate);
    // The same after sorting the list in its entries' order.
    template <class Entry>
    void drawSortedList(std::vector<Entry>& list, uint32_t pass, bool clearList, bool throughDelegate) {
        sortList(list);
        drawList(list, pass, clearList, throughDelegate);
    }
    template <class Entry> static void sortList(std::vector<Entry>& list) {
        if (list.size() >= 2) core::heapsort(list.data(), static_cast<int>(list.size()));
    }
    // Highest layer first (then farthest first), then grouped by material for batching; each pair of
    // materials is compared once.
    void sortList(std::vector<SDefaultNodeEntry>& list);
    void sortList(std::vector<STransparentNodeEntry>& list);

    // The lists of passes 0 to 9.
    std::vector<SUnsortedNodeEntry> viewPassList_;
    std::vector<SUnsortedNodeEntry> cameraList_;
    std::vector<SDrawLayerDistanceNodeEntry> lightList_;
    std::vector<SRenderDataSortNodeEntry> shadowVolumeList_;
    std::vector<SRenderDataSortNodeEntry> afterShadowList_;
    std::vector<SUnsortedNodeEntry> skyList_;
    std::vector<SDefaultNodeEntry> solidList_;
    std::vector<SDefaultNodeEntry> secondSolidList_;
    std::vector<STransparentNodeEntry> transparentList_;
    // Set while a collector draws: transparent parts go to the solid list.
    bool opaqueOnly_ = false;

private:
    // What the sorts by material keep from frame to frame, so that a steady frame sorts without a heap
    // call (RenderLists.cpp).
    struct SMaterialSortScratch;
    struct SMaterialSortScratchDeleter {
        void operator()(SMaterialSortScratch* scratch) const;
    };
    SMaterialSortScratch& materialSortScratch();

    bool registerAutomatic(ISceneNode* node, void* renderData, video::CMaterial* material, int32_t layer,
                           const float* sortPosition);
    void drawShadowVolumes(video::IVideoDriver* driver, bool clearLists, bool throughDelegate);
    void drawAllLists(video::IVideoDriver* driver, bool clearLists, bool throughDelegate);

    boost::intrusive_ptr<CSceneManagerRootNode> rootNode_;
    video::IVideoDriver* currentDriver_;
    boost::intrusive_ptr<video::IVideoDriver> driver_;
    boost::intrusive_ptr<io::IFileSystem> fileSystem_;
    boost::intrusive_ptr<CSceneCollider> collider_;
    boost::intrusive_ptr<ICuller> culler_;
    INodeRegisterer* registerer_;

    std::vector<boost::intrusive_ptr<IRenderView>> views_;
    std::vector<boost::intrusive_ptr<ISceneNodeAnimator>> ikAnimators_;
    SRenderEntryRef currentEntry_;
    SRenderEntryRef nextEntry_;
    NodeList deletionQueue_;
    std::vector<boost::intrusive_ptr<ISceneNodeFactory>> factories_;
    boost::intrusive_ptr<CCameraSceneNode> activeCamera_;
    core::vector3df cameraPosition_;
    video::SColor shadowColors_[4];
    video::SColorf ambientLight_{0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t currentPass_ = ERP_NONE;
    float time_ = 0.0f;
    uint32_t frameCount_ = 0;
    float deltaTime_ = 0.0f;
    uint32_t testedNodes_ = 0;
    uint32_t culledNodes_ = 0;
    uint32_t timeUpdatedNodes_ = 0;
    uint32_t animatedNodes_ = 0;
    uint32_t visitedNodes_ = 0;
    std::unique_ptr<SMaterialSortScratch, SMaterialSortScratchDeleter> materialSort_;
};

// Defined here so that derived managers can draw lists of their own entry types.
template <class Entry>
void CSceneManager::drawList(std::vector<Entry>& list, uint32_t pass, bool clearList, bool throughDelegate) {
    currentPass_ = pass;
    const size_t count = list.size();
    list.push_back(Entry()); // the end marker
    auto refer = [](const Entry& entry) {
        return SRenderEntryRef{entry.node, entry.renderData, entry.getKey()};
    };
    currentEntry_ = nextEntry_;
    nextEntry_ = refer(list[0]);
    // Sorted lists visit their nodes out of memory order: each is asked for a few draws ahead.
    constexpr size_t kPrefetchAhead = 4;
    for (size_t i = 0; i < count; ++i) {
        if (i + kPrefetchAhead < count && list[i + kPrefetchAhead].node)
            list[i + kPrefetchAhead].node->prefetchForRender();
        currentEntry_ = nextEntry_;
        nextEntry_ = refer(list[i + 1]);
        if (!currentEntry_.node) continue;
        ISceneNode* renderer = currentEntry_.node->getRenderDelegate();
        const auto part = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(currentEntry_.renderData));
        if (throughDelegate)
            renderer->renderThroughDelegate(part);
        else
            renderer->render(part);
    }
    currentEntry_ = nextEntry_;
    nextEntry_ = refer(list[count]);
    if (clearList)
        list.clear();
    else
        list.pop_back();
}

} // namespace scene
} // namespace lumora
