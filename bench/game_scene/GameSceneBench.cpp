// One frame of the game scene manager's lists with 2,000 draws: all in pass 3 (the engine's solid
// list), against a third each in the game's passes 10, 11 and 12 (pass 12 keyed by the distance of
// each node's grandparent). Registration, sorting and drawing; the nodes' draws only count.
#include "engine/scene/GameSceneManager.h"
#include "lumora/scene/EmptySceneNode.h"
#include "support/EngineScope.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace lumora;
using namespace lumora::scene;

// Times the scene manager's path from registering nodes to drawing its lists. The scene is built
// once, with a model, a pivot and a drawn node for each draw; a frame then registers all drawn
// nodes and has the lists drawn. The benchmark's argument picks between the automatic pass and the
// three game passes. The nodes' render calls feed one shared counter, from which the draws per
// frame are reported.
constexpr int kDraws = 2000;

class CountingNode : public CEmptySceneNode {
public:
    CountingNode() : CEmptySceneNode(0) {}
    void render(uint32_t part) override { ++drawn; }
    static int64_t drawn;
};
int64_t CountingNode::drawn = 0;

struct BenchScene {
    BenchScene() : manager(new GameSceneManager(nullptr, nullptr, new CSceneGraphCuller())) {
        manager->SetPostEffectsEnabled(true);
        for (int i = 0; i < kDraws; ++i) {
            boost::intrusive_ptr<ISceneNode> model(new CEmptySceneNode(0));
            boost::intrusive_ptr<ISceneNode> pivot(new CEmptySceneNode(0));
            boost::intrusive_ptr<CountingNode> node(new CountingNode());
            manager->getRootSceneNode()->addChild(model);
            model->addChild(pivot);
            pivot->addChild(node);
            // Only the model is moved, so the drawn node inherits its place. The multiplication
            // scatters the depths over 1 to 997 and so gives sorting some work: i = 0, 1, 2 yield
            // z = 1, 941, 884.
            model->setPosition(core::vector3df(float(i % 40), 0, float(1 + (i * 7919) % 997)));
            // Uses the same i % 3 as the pass choice in frame(), so in the game passes all nodes
            // of one pass share a layer, while the single pass gets the three layers mixed.
            node->setRenderingLayer(i % 3);
            // A raw pointer that keeps nothing alive: the nodes have to stay in the manager's
            // graph as long as frames are run.
            nodes.push_back(node.get());
        }
        // Once is enough, as nothing moves after the setup.
        manager->getRootSceneNode()->refreshAbsolutePosition(true);
    }

    void frame(bool gamePasses) {
        const uint32_t passes[] = {GRP_OVER_POST_EFFECTS, GRP_LAYERED, GRP_SHADOW};
        for (int i = 0; i < kDraws; ++i)
            manager->registerNodeForRendering(nodes[i], 0, nullptr, nullptr,
                                              gamePasses ? passes[i % 3] : uint32_t(ERP_AUTOMATIC), nullptr,
                                              INodeRegisterer::kNodeLayer);
        manager->drawRenderLists(nullptr, true);
    }

    // Declared first so that the engine scope outlives the manager and its nodes.
    testsupport::EngineScope engine;
    boost::intrusive_ptr<GameSceneManager> manager;
    std::vector<ISceneNode*> nodes;
};

void frameOfDraws(benchmark::State& state) {
    BenchScene scene;
    const bool gamePasses = state.range(0) != 0;
    // The counter is static and the library may call this function several times, so draws of an
    // earlier run would otherwise be added in.
    CountingNode::drawn = 0;
    for (auto _ : state)
        scene.frame(gamePasses);
    // Comes to 2000 when each registered node is drawn exactly once per frame; another figure
    // means the two arguments are not timing equal work.
    state.counters["draws/frame"] =
        benchmark::Counter(double(CountingNode::drawn) / double(state.iterations()));
    state.SetLabel(gamePasses ? "passes 10-12" : "pass 3");
}
BENCHMARK(frameOfDraws)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
