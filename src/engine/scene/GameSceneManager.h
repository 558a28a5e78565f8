#pragma once

#include "lumora/scene/SceneManager.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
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

    void SetPostEffectsEnabled(bool enabled) { postEffectsEnabled_ = enabled; }
    bool IsPostEffectsEnabled() const { return postEffectsEnabled_; }
    void DisablePostEffects() { postEffectsEnabled_ = false; }

    // Static batching: the island's static nodes gather under one root. Before InitStaticBatching,
    // nodes are not taken.
    bool InitStaticBatching();
    void AddToStaticBatch(const boost::intrusive_ptr<lumora::scene::ISceneNode>& node);
    // Takes the batch root and its nodes out of the scene.
    void ReleaseStaticBatch();
    lumora::scene::ISceneNode* GetStaticBatchRoot() const { return staticBatchRoot_.get(); }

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
    // The post effects run this frame: flag on, the constants allow them and they exist.
    bool ArePostEffectsActive() const;
    void RegisterShadow(lumora::scene::ISceneNode* node, void* renderData);

    bool postEffectsEnabled_ = false;
    boost::intrusive_ptr<lumora::scene::ISceneNode> staticBatchRoot_;
};
