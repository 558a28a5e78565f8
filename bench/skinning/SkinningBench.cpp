// 5,000 vertices (position and normal) moved by 30 bones, two influences each: deformed on the processor
// every frame, against handing the 30-matrix palette to the material for the shader.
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

namespace {

using namespace lumora;
using namespace lumora::collada;

constexpr uint32_t kVertices = 5000;
constexpr uint32_t kBones = 30;
constexpr uint32_t kInfluences = 2;
constexpr uint32_t kVertexFloats = 6;

struct SSkinnedScene {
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
        skin.maxInfluences = kInfluences;
        skin.influenceVertexCount = kVertices;
        skin.influenceData.assign(kVertices * skin.getInfluenceStride(), 0);
        for (uint32_t v = 0; v < kVertices; ++v)
            for (uint32_t i = 0; i < kInfluences; ++i) {
                const uint32_t bone = (v + i * 7) % kBones;
                skin.bufferInfluences[0].bones[bone].push_back({0.5f, static_cast<uint16_t>(v)});
                skin.influenceData[v * skin.getInfluenceStride() + i] = static_cast<uint8_t>(bone);
                const float weight = 0.5f;
                std::memcpy(&skin.influenceData[v * skin.getInfluenceStride() + 4 + 4 * i], &weight,
                            sizeof(weight));
            }
        for (uint32_t b = 0; b < kBones; ++b) {
            skin.boneNames.push_back("bone" + std::to_string(b));
            boost::intrusive_ptr<scene::ISceneNode> bone = new scene::CEmptySceneNode(-1);
            bone->setName(skin.boneNames.back());
            bone->setPosition(core::vector3df(float(b), 0.0f, 0.0f));
            root->addChild(bone);
        }
        root->refreshAbsolutePosition(true);
    }
};

void BM_SoftwareSkinning(benchmark::State& state) {
    testsupport::EngineScope engine;
    SSkinnedScene scene;
    detail::CSoftwareSkinTechnique technique(&scene.skin, &scene.state);
    technique.setSkeletonRoot(scene.root.get());
    if (!technique.prepareBuffer(scene.buffer, &scene.driver)) state.SkipWithError("no skinned buffer");
    for (auto _ : state) {
        os::Timer::tick();
        scene.state.flags |= SSkinningState::ESF_PALETTE;
        technique.skinBuffer(scene.buffer, &scene.driver);
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_SoftwareSkinning)->Unit(benchmark::kMicrosecond);

void BM_HardwarePaletteUpload(benchmark::State& state) {
    testsupport::EngineScope engine;
    SSkinnedScene scene;
    scene.buffer.skin = &scene.skin.bufferInfluences[0];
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
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_HardwarePaletteUpload)->Unit(benchmark::kMicrosecond);

} // namespace
