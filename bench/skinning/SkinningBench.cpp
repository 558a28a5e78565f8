// 5,000 vertices (position and normal) moved by 30 bones, two influences each: deformed on the processor
// every frame, against one plain loop doing the same sums (ratio: ours over the loop) and against
// handing the 30-matrix palette to the material for the shader.
#include "common/FloorRatio.h"
#include "lumora/collada/SkinTechnique.h"
#include "lumora/core/Timer.h"
#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/MeshBuffer.h"
#include "support/BatchDoubles.h"
#include "support/EngineScope.h"
#include "support/MaterialFixtures.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::collada;

// Two benchmarks share one synthetic scene, SSkinnedScene, which holds the mesh, the influences
// and a flat skeleton. The software one hands the mesh to the technique and lets SPlainSkin repeat
// the sums with the palette left in the shared SSkinningState. The hardware one gives the buffer a
// material with a bone matrix parameter and times only skinBuffer. In both, the skeleton root is
// set before the first skinBuffer, and the palette flag is raised again before each call.
constexpr uint32_t kVertices = 5000;
constexpr uint32_t kBones = 30;
constexpr uint32_t kInfluences = 2;
// Three floats of position followed by three of normal, with no padding; the scene's buffer and
// the plain loop both rely on this layout.
constexpr uint32_t kVertexFloats = 6;

struct SSkinnedScene {
    // Declared first, so it is destroyed last and outlives the buffers created through it.
    testsupport::BatchRecordingDriver driver;
    SSkinData skin;
    SSkinningState state;
    boost::intrusive_ptr<scene::ISceneNode> root = new scene::CEmptySceneNode(-1);
    SSkinBuffer buffer;

    SSkinnedScene() {
        const uint32_t mask = 1u << video::EVA_POSITION | 1u << video::EVA_NORMAL;
        boost::intrusive_ptr<video::CVertexStreams> streams = video::CVertexStreams::create(mask);
        const uint32_t bytes = kVertices * kVertexFloats * sizeof(float);
        auto* data = new float[kVertices * kVertexFloats];
        for (uint32_t v = 0; v < kVertices; ++v) {
            // A flat grid 100 vertices wide and 50 high with normals along Z: vertex 4321 sits at
            // (21, 43, 0). SPlainSkin repeats this formula, and the two must stay alike for the
            // sums to match.
            const float at[kVertexFloats] = {float(v % 100), float(v / 100), 0.0f, 0.0f, 0.0f, 1.0f};
            std::memcpy(data + v * kVertexFloats, at, sizeof(at));
        }
        boost::intrusive_ptr<video::IBuffer> vertices =
            driver.createBuffer(video::EBT_VERTEX, video::EBU_NONE, bytes, nullptr, false);
        vertices->resetClientData(bytes, reinterpret_cast<uint8_t*>(data), true, false);
        streams->setStreams(vertices, mask, false, false);
        streams->setVertexCount(kVertices);
        video::CPrimitiveStream range;
        range.endVertex = kVertices;
        buffer.sourceBuffer = new scene::CMeshBuffer(streams, range);

        skin.inverseBindMatrices.resize(kBones);
        skin.bufferInfluences.resize(1);
        skin.bufferInfluences[0].bones.resize(kBones);
        // These limits are filled in before getInfluenceStride is asked for the size of a vertex's
        // record.
        skin.maxInfluences = kInfluences;
        skin.influenceVertexCount = kVertices;
        skin.influenceData.assign(kVertices * skin.getInfluenceStride(), 0);
        for (uint32_t v = 0; v < kVertices; ++v)
            for (uint32_t i = 0; i < kInfluences; ++i) {
                // The second bone is 7 further on, wrapping at 30, so a vertex never has the same
                // bone twice: vertex 25 gets bones 25 and 2.
                const uint32_t bone = (v + i * 7) % kBones;
                // The same influences are stored twice: here as a list per bone, and below as a
                // record per vertex. The vertex index is narrowed to 16 bits, so kVertices must
                // not exceed 65,536.
                skin.bufferInfluences[0].bones[bone].push_back({0.5f, static_cast<uint16_t>(v)});
                skin.influenceData[v * skin.getInfluenceStride() + i] = static_cast<uint8_t>(bone);
                const float weight = 0.5f;
                // In a vertex's record the bone indices are single bytes from offset 0 and the
                // weights are floats from offset 4, so influence 1 has its index at byte 1 and its
                // weight at bytes 8 to 11. More than four influences would run the indices into
                // the weights. The copy goes through memcpy because the table is made of bytes.
                std::memcpy(&skin.influenceData[v * skin.getInfluenceStride() + 4 + 4 * i], &weight,
                            sizeof(weight));
            }
        for (uint32_t b = 0; b < kBones; ++b) {
            skin.boneNames.push_back("bone" + std::to_string(b));
            boost::intrusive_ptr<scene::ISceneNode> bone = new scene::CEmptySceneNode(-1);
            // The node takes the name just added to boneNames; the name is what links a bone of
            // the skin to its node under the root.
            bone->setName(skin.boneNames.back());
            bone->setPosition(core::vector3df(float(b), 0.0f, 0.0f));
            root->addChild(bone);
        }
        // Runs once all bones are attached, so their absolute positions are current before a
        // technique uses them.
        root->refreshAbsolutePosition(true);
    }
};

// The floor: one plain loop over tightly packed vertices and their influences, with the palette the
// technique computed.
struct SPlainSkin {
    // The order matters: target is sized from source.size(), and members are initialised in the
    // order of their declaration.
    std::vector<float> source, target;
    std::vector<uint32_t> bones;
    std::vector<float> weights;

    explicit SPlainSkin(const SSkinData& skin) : source(kVertices * kVertexFloats), target(source.size()) {
        for (uint32_t v = 0; v < kVertices; ++v) {
            const float at[kVertexFloats] = {float(v % 100), float(v / 100), 0.0f, 0.0f, 0.0f, 1.0f};
            std::memcpy(&source[v * kVertexFloats], at, sizeof(at));
            for (uint32_t i = 0; i < kInfluences; ++i) {
                // Bones are read back from the scene's table, so both sides blend the same pairs.
                // Entry v * kInfluences + i belongs to influence i of vertex v.
                bones.push_back(skin.influenceData[v * skin.getInfluenceStride() + i]);
                weights.push_back(0.5f);
            }
        }
    }

    // Adds up each vertex as transformed by its bones, scaled by the weights. The palette is
    // indexed without a check and must hold a matrix for each bone used, so kBones of them.
    void skin(const std::vector<core::matrix4>& palette) {
        for (uint32_t v = 0; v < kVertices; ++v) {
            const float* in = &source[v * kVertexFloats];
            const core::vector3df position(in[0], in[1], in[2]);
            const core::vector3df normal(in[3], in[4], in[5]);
            core::vector3df p(0, 0, 0), n(0, 0, 0);
            for (uint32_t i = 0; i < kInfluences; ++i) {
                const core::matrix4& m = palette[bones[v * kInfluences + i]];
                const float w = weights[v * kInfluences + i];
                p += m.transformedVect(position) * w;
                // Only the upper 3 x 3 part is applied, since a normal must not pick up the
                // translation that transformedVect gives the position. The sum is not normalised
                // again.
                n += core::vector3df(normal.X * m[0] + normal.Y * m[4] + normal.Z * m[8],
                                     normal.X * m[1] + normal.Y * m[5] + normal.Z * m[9],
                                     normal.X * m[2] + normal.Y * m[6] + normal.Z * m[10]) *
                     w;
            }
            float* out = &target[v * kVertexFloats];
            const float values[kVertexFloats] = {p.X, p.Y, p.Z, n.X, n.Y, n.Z};
            std::memcpy(out, values, sizeof(values));
        }
        // Nothing else reads target; without this the compiler could drop the whole loop.
        benchmark::DoNotOptimize(target.data());
    }
};

void BM_RatioSoftwareSkinning(benchmark::State& state) {
    testsupport::EngineScope engine;
    SSkinnedScene scene;
    detail::CSoftwareSkinTechnique technique(&scene.skin, &scene.state);
    technique.setSkeletonRoot(scene.root.get());
    if (!technique.prepareBuffer(scene.buffer, &scene.driver)) state.SkipWithError("no skinned buffer");
    SPlainSkin plain(scene.skin);
    benchsupport::compareWithFloor(
        state,
        [&] {
            os::Timer::tick();
            // Raised before each call, so that every timed call starts from the same state instead
            // of only the first one.
            scene.state.flags |= SSkinningState::ESF_PALETTE;
            technique.skinBuffer(scene.buffer, &scene.driver);
        },
        [&] { plain.skin(scene.state.palette); });
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_RatioSoftwareSkinning)->Unit(benchmark::kMicrosecond);

void BM_HardwarePaletteUpload(benchmark::State& state) {
    testsupport::EngineScope engine;
    SSkinnedScene scene;
    // This case does not call prepareBuffer, so the influences are attached by hand. The pointer
    // goes into a vector, which must not be resized while the buffer uses it.
    scene.buffer.skin = &scene.skin.bufferInfluences[0];
    // The bone parameter is declared with kBones matrices, so it has room for the whole palette.
    // The renderer is built on the scene's driver, so the scene has to come first.
    scene.buffer.material = video::CMaterial::allocate(
        testsupport::RendererBuilder()
            .parameter("Bone Matrices", video::ESPT_BONE_MATRICES, video::ESPVT_FLOAT4X4, kBones)
            .parameter("Weight Mask", video::ESPT_WEIGHT_MASK, video::ESPVT_FLOAT4)
            .technique("Default")
            .pass(nullptr)
            .build(&scene.driver, "skinned"),
        "skinned", 0);
    detail::CHardwareMatrixSkinTechnique technique(&scene.skin, &scene.state);
    technique.setSkeletonRoot(scene.root.get());
    for (auto _ : state) {
        scene.state.flags |= SSkinningState::ESF_PALETTE;
        technique.skinBuffer(scene.buffer, &scene.driver);
    }
    // Counted in vertices like the software case, so that the two rates can be read side by side.
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_HardwarePaletteUpload)->Unit(benchmark::kMicrosecond);

} // namespace
