#pragma once

#include "lumora/scene/BatchSceneNode.h"
#include "lumora/scene/SceneManager.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace lumora {
namespace scene {
class CSceneGraphCuller;
}
} // namespace lumora

// The game's passes after the engine's 0 to 9.
enum GameRenderPass : uint32_t {
    // Over the post effect: the monster shown close-up; pass 3 while the post effects are off.
    GRP_OVER_POST_EFFECTS = 10,
    // Drawn after pass 10 in the default order.
    GRP_LAYERED = 11,
    // Nearest grandparent last: the shadow nodes.
    GRP_SHADOW = 12,
};

// The scene manager of the whole game: the engine's passes, bracketed by the post effects, then the
// game's passes 10 to 12 on top of the finished effect.
class GameSceneManager : public lumora::scene::CSceneManager {
public:
    GameSceneManager(const boost::intrusive_ptr<lumora::video::IVideoDriver>& driver,
                     const boost::intrusive_ptr<lumora::io::IFileSystem>& fileSystem,
                     const boost::intrusive_ptr<lumora::scene::ICuller>& culler);
    ~GameSceneManager() override;

    bool registerNodeForRendering(lumora::scene::ISceneNode* node, uint32_t context,
                                  const boost::intrusive_ptr<lumora::video::CMaterial>& material,
                                  void* renderData, uint32_t pass, const float* sortPosition,
                                  int32_t layer) override;
    using lumora::scene::CSceneManager::drawRenderLists;
    void drawRenderLists(lumora::video::IVideoDriver* driver, bool clearLists) override;
    void dropRenderLists() override;

    void SetPostEffectsEnabled(bool enabled) { postEffectsEnabled_ = enabled; }
    bool IsPostEffectsEnabled() const { return postEffectsEnabled_; }
    void DisablePostEffects() { postEffectsEnabled_ = false; }

    // Static batching: the island's static nodes gather under one root. Before InitStaticBatching,
    // nodes are not taken and nothing is rebuilt.
    using SegmentMap = std::map<const lumora::scene::ISceneNode*, std::vector<int32_t>>;
    using NodeList = std::vector<boost::intrusive_ptr<lumora::scene::ISceneNode>>;
    bool InitStaticBatching();
    void AddToStaticBatch(const boost::intrusive_ptr<lumora::scene::ISceneNode>& node);
    // Compiles what the batch root draws into a new batch node, recording each model's segments.
    boost::intrusive_ptr<lumora::scene::CBatchSceneNode> BuildStaticBatch();
    // Rebuilds the batch with the monsters taken out; the world's static meshes are then drawn by it.
    bool UpdateStaticBatch();
    // Shows or hides the segments that came from the model (a collada root node).
    void SetBatchedNodeVisible(const lumora::scene::ISceneNode* model, bool visible);
    // Takes the batch root and the batch node out of the scene.
    void ReleaseStaticBatch();
    lumora::scene::ISceneNode* GetStaticBatchRoot() const { return staticBatchRoot_.get(); }
    lumora::scene::CBatchSceneNode* GetBatchNode() const { return batchNode_.get(); }
    const SegmentMap& GetSegmentMap() const { return segmentMap_; }
    // The scene nodes of the monsters, which never join the batch.
    void SetMonsterNodeLister(std::function<NodeList()> lister) { monsterNodes_ = std::move(lister); }
    // The post effects run this frame: flag on, the constants allow them and they exist.
    bool ArePostEffectsActive() const;

protected:
    // A pass-12 entry: nearest grandparent has the largest key.
    struct SGrandparentDistanceEntry {
        lumora::scene::ISceneNode* node = nullptr;
        void* renderData = nullptr;
        double key = 0.0;
        // The node's own layer: the entry stores none.
        int32_t getKey() const { return node ? node->getRenderingLayer() : 0; }
        bool operator<(const SGrandparentDistanceEntry& other) const;
    };

    std::vector<SGrandparentDistanceEntry> shadowList_;
    std::vector<SDefaultNodeEntry> overPostEffectsSolidList_;
    std::vector<STransparentNodeEntry> overPostEffectsTransparentList_;
    std::vector<SDefaultNodeEntry> layeredList_;

private:
    void RegisterShadow(lumora::scene::ISceneNode* node, void* renderData);

    bool postEffectsEnabled_ = false;
    void DetachMonsterNodes();
    void ReattachMonsterNodes();

    boost::intrusive_ptr<lumora::scene::ISceneNode> staticBatchRoot_;
    boost::intrusive_ptr<lumora::scene::CBatchSceneNode> batchNode_;
    std::vector<std::pair<lumora::scene::ISceneNode*, boost::intrusive_ptr<lumora::scene::ISceneNode>>>
        detachedNodes_;
    SegmentMap segmentMap_;
    std::function<NodeList()> monsterNodes_;
};
