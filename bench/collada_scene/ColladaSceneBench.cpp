// Building a scene of 500 nodes over 20 materials from a loaded database, against reading the file's
// bytes; and morphing a 10,000-vertex mesh with 4 targets once per frame (a frame lasts 16.7 ms).
#include "bdae/DatabaseWriter.h"
#include "lumora/collada/ColladaDatabase.h"
#include "lumora/collada/ColladaFactory.h"
#include "lumora/collada/InstanceRecords.h"
#include "lumora/collada/Mesh.h"
#include "lumora/collada/RootSceneNode.h"
#include "support/FsSandbox.h"
#include "support/RecordingVideoDriver.h"
#include "support/SandboxModelDevice.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::collada;

constexpr int kNodes = 500;
// With 500 nodes, each material is used by 25 of them.
constexpr int kMaterials = 20;
constexpr uint32_t kMorphVertices = 10000;
constexpr int kMorphTargets = 4;
// Only reported as a counter beside the measured time; no run fails for exceeding it.
constexpr double kFrameMs = 16.7;

// Lays the vertices out in rows of 100 at height lift: vertex 250 lands at (50, 2, lift), and
// 10,000 vertices fill 100 rows. The count must not be 0, as vertices - 1 would then wrap round to
// the largest uint32_t.
bdae::SGeometrySource geometry(const std::string& id, uint32_t vertices, float lift) {
    std::vector<std::array<float, 3>> positions(vertices);
    for (uint32_t i = 0; i < vertices; ++i)
        positions[i] = {float(i % 100), float(i / 100), lift};
    bdae::SPrimitiveSource triangle;
    // The single triangle uses just three vertices, but its range reaches up to the last one. For
    // the morph meshes that is 9,999, so the mesh is large in vertices while having almost nothing
    // to draw.
    triangle.highest = vertices - 1;
    triangle.indices = {0, 1, vertices - 1};
    bdae::SGeometrySource source;
    source.id = id;
    source.mesh = bdae::positionMesh(positions, {triangle});
    return source;
}

std::string sceneFile() {
    bdae::SDatabaseSource source;
    source.effects = {bdae::SEffectSource{"fx", {}}};
    for (int m = 0; m < kMaterials; ++m)
        source.materials.push_back({"material" + std::to_string(m), 0, "", "", {}});
    source.geometries = {geometry("quad", 4, 0.0f)};
    std::vector<bdae::SNodeSource> nodes(kNodes);
    for (int n = 0; n < kNodes; ++n) {
        nodes[n].id = "node" + std::to_string(n);
        bdae::SInstanceSource mesh{instrecord::EIK_GEOMETRY, "#quad"};
        // Hands the materials out in turn: nodes 0, 20 and 40 get material 0, node 21 gets
        // material 1. Neighbouring nodes therefore never share a material, though all of them
        // share the one quad.
        mesh.materials = {n % kMaterials};
        nodes[n].instances = {mesh};
    }
    source.visualScenes = {{"scene", "Scene", nodes}};
    source.sceneInstances = {bdae::SInstanceSource{instrecord::kVisualSceneInstance, "#scene"}};
    return bdae::databaseImage(source);
}

std::string morphFile() {
    bdae::SDatabaseSource source;
    source.geometries = {geometry("base", kMorphVertices, 0.0f)};
    bdae::SControllerSource morph;
    morph.id = "morph";
    morph.base = "#base";
    for (int t = 0; t < kMorphTargets; ++t) {
        // The base already holds index 0 of the geometries, so target t lands at index t + 1, the
        // number pushed below. Its height is t + 1 too, giving lifts of 1 to 4 over a flat base.
        // Targets and base have the same vertex count, so every base vertex has a counterpart in
        // each target.
        source.geometries.push_back(geometry("target" + std::to_string(t), kMorphVertices, float(t + 1)));
        morph.geometries.push_back(t + 1);
        morph.weights.push_back(0.2f);
    }
    source.controllers = {morph};
    bdae::SNodeSource node;
    node.id = "node";
    node.instances = {bdae::SInstanceSource{instrecord::EIK_CONTROLLER, "#morph"}};
    source.visualScenes = {{"scene", "Scene", {node}}};
    source.sceneInstances = {bdae::SInstanceSource{instrecord::kVisualSceneInstance, "#scene"}};
    return bdae::databaseImage(source);
}

struct SFixture {
    // Only writes the files; the benchmarks load them. The device already exists by now, since
    // member initialisers run before this body.
    SFixture() {
        sandbox.write("bundle/scene.bdae", sceneFile());
        sandbox.write("bundle/morph.bdae", morphFile());
    }
    // Has to stay ahead of the device, which is initialised from its file system and is destroyed
    // before it.
    testsupport::FsSandbox sandbox;
    boost::intrusive_ptr<testsupport::SandboxModelDevice> device{
        new testsupport::SandboxModelDevice(sandbox.fs(), [](CDeviceStub* device) {
            return new testsupport::RecordingVideoDriver({320, 480}, 1, device);
        })};
    testsupport::PlainRendererFactory factory;
};

SFixture& fixture() {
    static SFixture instance;
    return instance;
}

void BM_ConstructScene500Nodes20Materials(benchmark::State& state) {
    video::IVideoDriver* driver = fixture().device->getVideoDriver();
    const CColladaDatabase database("scene.bdae", &fixture().factory); // keeps the file loaded
    // A trial build outside the timing, which shows that the scene has its nodes and that the
    // first one has something below it. The tests run in this order so that front() is reached
    // only with a non-null root and 500 children.
    const boost::intrusive_ptr<CRootSceneNode> check = database.constructSceneFromDatabase(driver, 0);
    if (!check || check->getChildren().size() != kNodes ||
        check->getChildren().front().getChildren().empty()) {
        state.SkipWithError("the scene was not built");
        return;
    }
    state.counters["materials"] = check->getMaterialCount();
    for (auto _ : state) {
        // The root is released at the end of each iteration, so the measured time includes tearing
        // the scene down as well as building it.
        boost::intrusive_ptr<CRootSceneNode> root = database.constructSceneFromDatabase(driver, 0);
        benchmark::DoNotOptimize(root.get());
    }
}
BENCHMARK(BM_ConstructScene500Nodes20Materials)->Unit(benchmark::kMillisecond);

void BM_ReadSceneFileBytes(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture().sandbox.read("bundle/scene.bdae"));
}
BENCHMARK(BM_ReadSceneFileBytes)->Unit(benchmark::kMillisecond);

void BM_Morph10000Vertices4TargetsPerFrame(benchmark::State& state) {
    video::IVideoDriver* driver = fixture().device->getVideoDriver();
    const boost::intrusive_ptr<CRootSceneNode> root =
        CColladaDatabase::constructScene(driver, "morph.bdae", 0, nullptr);
    // Looked up by the controller id given in morphFile. The result is a plain pointer, and root
    // stays in scope to keep the scene alive for as long as it is used.
    IMesh* mesh = root ? root->findMorphingMesh("morph") : nullptr;
    if (!mesh) {
        state.SkipWithError("no morphing mesh");
        return;
    }
    // A trial prepare before the timing: without this flag the loop would skip its finish step and
    // measure something else.
    if (!(mesh->onPrepareBufferForRendering(1, driver, 0) & EPBS_DRAW_AND_FINISH)) {
        state.SkipWithError("no process buffer");
        return;
    }
    // Completes the trial prepare, so the loop starts with no prepare left open.
    mesh->onFinishBufferRendering(driver, 0);
    for (auto _ : state) {
        // Each iteration is one frame's prepare, followed by the finish whenever the answer asks
        // for it, keeping the two calls paired as in the trial above.
        const uint32_t answer = mesh->onPrepareBufferForRendering(1, driver, 0);
        if (answer & EPBS_DRAW_AND_FINISH) mesh->onFinishBufferRendering(driver, 0);
    }
    state.counters["frame_ms"] = kFrameMs;
}
BENCHMARK(BM_Morph10000Vertices4TargetsPerFrame)->Unit(benchmark::kMillisecond);

} // namespace
