// The per-frame scene passes over 10,000 nodes (100 groups of 99 renderable nodes on a grid, half of
// them behind the camera): animation with one animator per node, transformation refresh after the
// groups moved, and culling against the camera's frustum. A frame has 16.7 ms.
#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/SceneManager.h"

#include <benchmark/benchmark.h>

namespace {

using namespace lumora;
using namespace lumora::scene;

// Each benchmark builds its own BenchScene, whose constructor does the setup outside the timed
// loop, and then times one or two passes over it. Motion comes from values that flip between two
// states: the shared SwayAnimator moves the nodes, and TransformationPass moves the groups. What
// culling registers comes out through a static count in RenderableNode, which CullPass turns into
// a counter and then clears.
constexpr int kGroups = 100;
constexpr int kPerGroup = 99;

// A node with one part that counts its registrations.
class RenderableNode : public CEmptySceneNode {
public:
    RenderableNode() : CEmptySceneNode(0) {}
    void enumerateParts(SCullingProcess& process) override { process(this, 0); }
    bool registerPart(uint32_t part) override {
        ++registered;
        return true;
    }
    // Static, so one total covers all 9,900 renderable nodes and outlives the scene they belong
    // to.
    static int64_t registered;
};
int64_t RenderableNode::registered = 0;

// Sways its node a little each frame.
class SwayAnimator : public ISceneNodeAnimator {
public:
    void animateNode(ISceneNode* node, uint32_t timeMs) override {
        core::vector3df position = node->getPosition();
        // Flips between 0 and 0.01, so each call changes the position, yet the node never drifts
        // however many iterations run. The time is ignored, which is why the passes below can hand
        // in a constant 16.
        position.Y = position.Y > 0.0f ? 0.0f : 0.01f;
        node->setPosition(position);
    }
    boost::intrusive_ptr<ISceneNodeAnimator> createClone() override { return new SwayAnimator(); }
};

struct BenchScene {
    BenchScene() : manager(new CSceneManager(nullptr, nullptr, new CSceneGraphCuller())) {
        boost::intrusive_ptr<CCameraSceneNode> camera(
            new CCameraSceneNode(0, {0, 10, 0}, {0, 10, 100}, false));
        manager->getRootSceneNode()->addChild(camera);
        manager->setActiveCamera(camera);
        camera->updateView();
        // One animator serves all the nodes; it can be shared because it keeps no state and reads
        // the height from the node itself.
        boost::intrusive_ptr<ISceneNodeAnimator> sway(new SwayAnimator());
        for (int g = 0; g < kGroups; ++g) {
            boost::intrusive_ptr<CEmptySceneNode> group(new CEmptySceneNode(g));
            // Groups stand 40 apart, from -200 to 160 on X and Z. Group 57 has column 7 and row 5,
            // so it lands at (80, 0, 0); rows 0 to 4 have negative Z, behind the camera at Z 0.
            group->setPosition(core::vector3df(static_cast<float>(g % 10) * 40.0f - 200.0f, 0.0f,
                                               static_cast<float>(g / 10) * 40.0f - 200.0f));
            group->setAutomaticCulling(0, EAC_BOX);
            manager->getRootSceneNode()->addChild(group);
            groups.push_back(group);
            for (int i = 0; i < kPerGroup; ++i) {
                boost::intrusive_ptr<RenderableNode> node(new RenderableNode());
                node->setPosition(core::vector3df(static_cast<float>(i % 10) * 3.0f, 0.0f,
                                                  static_cast<float>(i / 10) * 3.0f));
                node->setAutomaticCulling(0, EAC_FRUSTUM_BOX);
                node->addAnimator(sway);
                group->addChild(node);
            }
        }
        // Brings the transformations up to date once before timing, so the first iteration does
        // not pay for the setup.
        manager->getRootSceneNode()->runTransformationPass();
    }

    ISceneNode* root() const { return manager->getRootSceneNode(); }
    void cull() { manager->getCuller()->cull(manager.get(), nullptr); }

    boost::intrusive_ptr<CSceneManager> manager;
    std::vector<boost::intrusive_ptr<ISceneNode>> groups;
};

void AnimationPass(benchmark::State& state) {
    BenchScene scene;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.root()->runAnimationPass(16));
    // The + 1 counts the group node itself: 100 * (99 + 1) = 10,000 items per iteration.
    state.SetItemsProcessed(state.iterations() * kGroups * (kPerGroup + 1));
}
BENCHMARK(AnimationPass)->Unit(benchmark::kMillisecond);

void TransformationPass(benchmark::State& state) {
    BenchScene scene;
    float y = 0.0f;
    for (auto _ : state) {
        // Alternates 0.5, 0, 0.5, so the groups have really moved before each pass. The hundred
        // setPosition calls are part of the measured time.
        y = y > 0.0f ? 0.0f : 0.5f;
        for (const auto& group : scene.groups)
            group->setPosition(core::vector3df(group->getPosition().X, y, group->getPosition().Z));
        benchmark::DoNotOptimize(scene.root()->runTransformationPass());
    }
    state.SetItemsProcessed(state.iterations() * kGroups * (kPerGroup + 1));
}
BENCHMARK(TransformationPass)->Unit(benchmark::kMillisecond);

void CullPass(benchmark::State& state) {
    BenchScene scene;
    for (auto _ : state)
        scene.cull();
    state.counters["tested"] = scene.manager->getCuller()->getTestedCount();
    state.counters["registered per frame"] =
        static_cast<double>(RenderableNode::registered) / state.iterations();
    // The library may call this function several times with different iteration counts; without
    // the reset, a later call would divide the earlier calls' registrations too.
    RenderableNode::registered = 0;
}
BENCHMARK(CullPass)->Unit(benchmark::kMillisecond);

void WholeFrame(benchmark::State& state) {
    BenchScene scene;
    for (auto _ : state) {
        scene.root()->runAnimationPass(16);
        scene.cull();
    }
}
BENCHMARK(WholeFrame)->Unit(benchmark::kMillisecond);

} // namespace
