// A frame of 1,000 mesh nodes of four buffers each, registered by the scene manager and drawn through
// the nodes, against the same 4,000 setMaterial and drawMeshBuffer calls made directly.
#include "bdae/DatabaseWriter.h"
#include "lumora/collada/ColladaDatabase.h"
#include "lumora/collada/ColladaFactory.h"
#include "lumora/collada/InstanceRecords.h"
#include "lumora/collada/Mesh.h"
#include "lumora/collada/MeshSceneNode.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/video/NullDriver.h"
#include "support/ClientMemoryBuffer.h"
#include "support/FsSandbox.h"
#include "support/SandboxModelDevice.h"
#include "twf/core/Globals.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::collada;

// Together with kBuffers this fixes the expected work: 1000 nodes times 4 buffers is the 4,000
// draws a frame that checkDrawsPerFrame insists on. The benchmark names spell these numbers out as
// text, so they have to be changed along with the constants.
constexpr int kNodes = 1000;
constexpr int kBuffers = 4;

// One geometry of four triangles (one primitive each) with a material each, shown by every node.
std::string nodesFile() {
    bdae::SDatabaseSource source;
    source.effects = {bdae::SEffectSource{"fx", {}}};
    std::vector<bdae::SPrimitiveSource> primitives(kBuffers);
    std::vector<std::array<float, 3>> positions;
    for (int b = 0; b < kBuffers; ++b) {
        source.materials.push_back({"material" + std::to_string(b), 0, "", "", {}});
        // Taken before the three pushes, so it is the index of this triangle's first vertex. For b
        // = 2 six vertices are already stored: first is 6, the range runs from 6 to 8 and the
        // indices are 6, 7 and 8, so no two primitives share a vertex.
        const uint32_t first = static_cast<uint32_t>(positions.size());
        positions.push_back({float(b), 0, 0});
        positions.push_back({float(b) + 1, 0, 0});
        positions.push_back({float(b), 1, 0});
        primitives[b].lowest = first;
        primitives[b].highest = first + 2;
        primitives[b].indices = {first, first + 1, first + 2};
    }
    bdae::SGeometrySource geometry;
    geometry.id = "shape";
    geometry.mesh = bdae::positionMesh(positions, primitives);
    source.geometries = {geometry};
    std::vector<bdae::SNodeSource> nodes(kNodes);
    for (int n = 0; n < kNodes; ++n) {
        nodes[n].id = "node" + std::to_string(n);
        // Each node refers to the one geometry by its id. The last list has an entry written out
        // for each of the four primitives, so it must be kept in step with kBuffers.
        nodes[n].instances = {bdae::SInstanceSource{instrecord::EIK_GEOMETRY, "#shape", {}, {0, 1, 2, 3}}};
    }
    source.visualScenes = {{"scene", "Scene", nodes}};
    source.sceneInstances = {bdae::SInstanceSource{instrecord::kVisualSceneInstance, "#scene"}};
    return bdae::databaseImage(source);
}

// The null driver with buffers in client memory: the measured cost is the engine's, not a GPU's.
class BenchDriver : public video::CNullDriver {
public:
    BenchDriver(CDeviceStub* device) : CNullDriver(device, {320, 480}) {}
    boost::intrusive_ptr<video::IBuffer> createBuffer(video::E_BUFFER_TYPE type, uint32_t usage,
                                                      uint32_t size, void* data, bool takeOver) override {
        return new testsupport::ClientMemoryBuffer(this, type, static_cast<video::E_BUFFER_USAGE>(usage),
                                                   size, data, takeOver);
    }

    // Runs on over the whole life of the fixture and is shared by both benchmarks. Nothing resets
    // it, so a benchmark notes the value before its loop and works with the difference.
    uint64_t draws = 0;

protected:
    // Draws nothing and only counts. Draws from the scene manager and direct ones both end here,
    // which lets one check serve both benchmarks.
    void drawImpl(const boost::intrusive_ptr<video::CVertexStreams>&, const video::CPrimitiveStream&,
                  video::IDriverData*, video::IDriverData**) override {
        ++draws;
    }
};

// The scene under the manager's root, seen by a camera in front of it.
struct SFixture {
    // If the scene cannot be constructed, the constructor returns early with camera null and
    // meshes empty. sceneBuilt recognises that state by the number of meshes.
    SFixture() {
        // The benchmark's thread draws the frame: nodes draw at once instead of queueing graphics tasks.
        twf::Globals::create(0, nullptr).setMainThread(pthread_self());
        // The file must be written before constructScene asks for it. It is stored below "bundle/"
        // but opened by its bare name.
        sandbox.write("bundle/nodes.bdae", nodesFile());
        root = CColladaDatabase::constructScene(driver(), "nodes.bdae", 0, &factory);
        if (!root) return;
        scene::CSceneManager& manager = *device->getSceneManager();
        manager.getRootSceneNode()->addChild(root);
        // The four triangles cover x from 0 to 4 and y from 0 to 1, and no node is given a
        // position, so (2, 0.5) is the middle of everything drawn.
        camera =
            new scene::CCameraSceneNode(0, core::vector3df(2, 0.5f, -10), core::vector3df(2, 0.5f, 0), false);
        manager.getRootSceneNode()->addChild(camera);
        manager.setActiveCamera(camera);
        // The meshes sit two levels down: the root's children are the file's nodes, and the mesh
        // nodes hang below those. The cast passes over children of other types. The list gives the
        // direct benchmark the same meshes that the manager draws.
        for (const scene::ISceneNode& node : root->getChildren())
            for (const scene::ISceneNode& child : node.getChildren())
                if (const auto* meshNode = dynamic_cast<const CMeshSceneNode*>(&child))
                    meshes.push_back(meshNode->getMesh());
    }
    // The cast holds because the function handed to the device below creates a BenchDriver.
    BenchDriver* driver() const { return static_cast<BenchDriver*>(device->getVideoDriver()); }

    // Declared first because the device is initialised from sandbox.fs(). Members are destroyed in
    // reverse order, so the sandbox also outlasts the device and the scene.
    testsupport::FsSandbox sandbox;
    boost::intrusive_ptr<testsupport::SandboxModelDevice> device{new testsupport::SandboxModelDevice(
        sandbox.fs(), [](CDeviceStub* device) { return new BenchDriver(device); })};
    testsupport::PlainRendererFactory factory;
    boost::intrusive_ptr<CRootSceneNode> root;
    boost::intrusive_ptr<scene::CCameraSceneNode> camera;
    std::vector<boost::intrusive_ptr<scene::IMesh>> meshes;
};

// Built on the first call and then shared, so the scene is constructed once and that cost stays
// out of the timed loops, as sceneBuilt calls this before them.
SFixture& fixture() {
    static SFixture instance;
    return instance;
}

bool sceneBuilt(benchmark::State& state) {
    // The size is compared first, so front() is never reached on an empty list. Only the first
    // mesh has its buffers counted here; the draw count after the run covers the rest.
    if (fixture().meshes.size() == size_t(kNodes) &&
        fixture().meshes.front()->getMeshBufferCount() == kBuffers)
        return true;
    state.SkipWithError("the scene was not built");
    return false;
}

// Both ways must draw every buffer once a frame.
void checkDrawsPerFrame(benchmark::State& state, uint64_t drawsBefore) {
    // An average over the run, so this must be called after the timed loop. With 10 iterations,
    // 40,000 new draws give 4,000 a frame, while 39,990 give 3,999 and mark the run as an error.
    const uint64_t perFrame = (fixture().driver()->draws - drawsBefore) / state.iterations();
    if (perFrame != uint64_t(kNodes * kBuffers)) state.SkipWithError("not every buffer was drawn");
    state.counters["draws_per_frame"] = double(perFrame);
}

void BM_RegisterAndDraw1000FourBufferNodes(benchmark::State& state) {
    if (!sceneBuilt(state)) return;
    scene::CSceneManager& manager = *fixture().device->getSceneManager();
    const uint64_t before = fixture().driver()->draws;
    for (auto _ : state)
        manager.drawAll(nullptr, false, true);
    checkDrawsPerFrame(state, before);
}
BENCHMARK(BM_RegisterAndDraw1000FourBufferNodes)->Unit(benchmark::kMicrosecond);

void BM_Direct4000SetMaterialAndDrawMeshBuffer(benchmark::State& state) {
    if (!sceneBuilt(state)) return;
    video::IVideoDriver* driver = fixture().driver();
    const uint64_t before = fixture().driver()->draws;
    // One iteration stands for one frame: 1,000 meshes with 4 buffers each. The material is set
    // before its buffer is drawn, even where the same material was used for an earlier mesh.
    for (auto _ : state)
        for (const boost::intrusive_ptr<scene::IMesh>& mesh : fixture().meshes)
            for (uint32_t b = 0; b < kBuffers; ++b) {
                driver->setMaterial(mesh->getMaterial(b), mesh->getMaterialVertexAttributeMap(b));
                driver->drawMeshBuffer(mesh->getMeshBuffer(b));
            }
    checkDrawsPerFrame(state, before);
}
BENCHMARK(BM_Direct4000SetMaterialAndDrawMeshBuffer)->Unit(benchmark::kMicrosecond);

} // namespace
