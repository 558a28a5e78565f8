/*
 * Checks how a skinned mesh is built from a model's skin records, skinned by the processor or
 * through shader parameters, given a bounding box and released. A test writes a two-bone strip to
 * a model file, opens it as a database and makes the mesh from its first controller. It then poses
 * the fixture's bones directly, has a buffer skinned or prepared for rendering, and reads vertices
 * or material parameters back. The streamed-skin tests also watch the block's reference count in
 * the resource file, and the hardware tests vary the shader's vertex attributes, which decide the
 * technique.
 */
#include "SkinningFixture.h"
#include "lumora/collada/DatabaseRecords.h"
#include "lumora/collada/SkinRecords.h"
#include "lumora/core/Timer.h"
#include "lumora/math/RowMatrixProduct.h"
#include "lumora/scene/MeshRecords.h"
#include "lumora/scene/SceneNodeTypes.h"
#include "support/MaterialFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

using namespace lumora;
using namespace lumora::collada;
using lumoratest::readVector;
using lumoratest::rowMatrix;

// A shader whose passes read the attributes of the mask and whose first stage holds a "Bone Matrices"
// array of the size.
class SkinShader : public testsupport::ShaderDouble {
public:
    // The bone array goes in the first stage's parameter list and the second stage gets none. The
    // attribute mask is set separately, so one class serves shaders with and without skin weights.
    SkinShader(video::IVideoDriver* driver, uint32_t attributes, uint16_t bones)
        : ShaderDouble(7, "skin", driver,
                       {0, {{"bones", video::ESPT_BONE_MATRICES, video::ESPVT_FLOAT4X4, bones}}}) {
        setVertexAttributeMask(attributes);
    }
};

// One bit per attribute, shifted by its number. All three bits together lead to the shader
// technique; a later test leaves out the weights bit and lands on the processor.
constexpr uint32_t kSkinAttributes =
    1u << video::EVA_POSITION | 1u << video::EVA_SKIN_WEIGHTS | 1u << video::EVA_SKIN_INDICES;

class SkinnedMeshTest : public lumoratest::SkinnedStripTest {
protected:
    // Replaces the fixture's database, so helpers that read database_ afterwards see this source.
    // Gives null when the skin records are refused.
    boost::intrusive_ptr<CSkinnedMesh> create(const bdae::SDatabaseSource& source) {
        database_ = open(source);
        boost::intrusive_ptr<CSkinnedMesh> mesh =
            CSkinnedMesh::create(database_, driver(), database_.getController(0));
        // The mesh finds its bones under this root. The check matters because the tests of damaged
        // records come through here and expect null.
        if (mesh) mesh->setSkeletonRoot(root_.get());
        return mesh;
    }

    // Kept in the fixture so that a test can make further meshes from the same controller, or
    // query the resource file after its meshes are gone.
    CColladaDatabase database_;
};

TEST_F(SkinnedMeshTest, TheStripBecomesASkinnedMeshOfItsGeometry) {
    boost::intrusive_ptr<CSkinnedMesh> mesh = create(bdae::twoBoneStrip());
    ASSERT_TRUE(mesh);
    EXPECT_STREQ(mesh->getUID(), "skin");
    EXPECT_EQ(mesh->getMeshType(), EMT_SKINNED);
    ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
    EXPECT_EQ(mesh->getSkinData().getBoneCount(), 2u);
    // The strip has one buffer, so index 1 is past the end and has to give no material.
    EXPECT_FALSE(mesh->getMaterial(1));

    // Bone 2 turned a quarter about z at x = 1: the far end of the strip bends up.
    bone2_->absolute = rowMatrix({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {1, 0, 0});
    mesh->setDirty(SSkinningState::ESF_FRAME);
    mesh->skinBuffer(0);
    const scene::CMeshBuffer& skinned = *mesh->getMeshBuffer(0);
    // Vertex 4 starts at (2, 0, 0). Relative to bone 2's bind place it is (1, 0, 0), the quarter
    // turn makes that (0, 1, 0), and the move to x = 1 gives (1, 1, 0).
    const core::vector3df end = readVector(skinned, video::EVA_POSITION, 4);
    EXPECT_NEAR(end.X, 1.0f, 1e-5f);
    EXPECT_NEAR(end.Y, 1.0f, 1e-5f);
    // Vertex 2 lies on the joint at (1, 0, 0), the turn's centre, so both bones leave it in place
    // whatever their weights.
    const core::vector3df middle = readVector(skinned, video::EVA_POSITION, 2);
    EXPECT_NEAR(middle.X, 1.0f, 1e-5f);
    EXPECT_NEAR(middle.Y, 0.0f, 1e-5f);
}

// Each case spoils one field of an otherwise good strip. With two bones the valid indices are 0
// and 1, so an index of 2 is the first one out of range.
TEST_F(SkinnedMeshTest, DamagedSkinRecordsGiveNoMesh) {
    struct Case {
        const char* name;
        void (*damage)(bdae::SSkinSource&);
        const char* message;
    } cases[] = {
        {"bone index", [](bdae::SSkinSource& s) { s.vertices[2].bones[1] = 2; }, "bone index out of range"},
        {"influences", [](bdae::SSkinSource& s) { s.maxInfluences = 5; },
         "influence count per vertex out of range"},
        {"bone count", [](bdae::SSkinSource& s) { s.boneCount = 1 << 28; }, "bone count out of range"},
        {"buffer bones", [](bdae::SSkinSource& s) { s.buffers[0].bones.resize(3); },
         "bone count of a buffer"},
        {"no geometry", [](bdae::SSkinSource& s) { s.source = "#nothing"; }, "no geometry nothing"},
        {"no source", [](bdae::SSkinSource& s) { s.source.clear(); }, "skin names no geometry"},
    };
    for (const Case& c : cases) {
        bdae::SDatabaseSource source = bdae::twoBoneStrip();
        c.damage(source.controllers[0].skin);
        // Without this a message logged by an earlier case could satisfy the check of a later one.
        logger_->entries.clear();
        EXPECT_FALSE(create(source)) << c.name;
        EXPECT_TRUE(logged(ELL_ERROR, c.message)) << c.name;
    }
}

// After the switch the technique still runs for four renders, and the fifth is the first to draw
// the source buffer.
TEST_F(SkinnedMeshTest, SwitchingProcessorSkinningOffKeepsTheTechniqueForFourRenders) {
    boost::intrusive_ptr<CSkinnedMesh> mesh = create(bdae::twoBoneStrip());
    ASSERT_TRUE(mesh);
    mesh->setupProcessingBuffers(nullptr, 0, SBufferPolicy());
    ASSERT_TRUE(mesh->needsSkinning());
    // Held by its own reference, so it can be compared with the mesh's current buffer before and
    // after the switch.
    const boost::intrusive_ptr<scene::CMeshBuffer> source = mesh->getSkinBuffer(0).sourceBuffer;
    // Prepares one render and tells whether the technique ran in it. The tick has to come first:
    // it moves the count on, so a frame stamp equal to the count can't be left over from the
    // previous render.
    const auto renderedByTechnique = [&] {
        os::Timer::tick();
        mesh->setDirty(SSkinningState::ESF_FRAME);
        mesh->onPrepareBufferForRendering(1, driver(), 0);
        return mesh->getSkinBuffer(0).frameStamp == os::Timer::getTickCount();
    };
    EXPECT_TRUE(renderedByTechnique());
    // While the technique runs, the mesh hands out a separate buffer for the skinned vertices and
    // the source stays apart from it.
    EXPECT_NE(mesh->getMeshBuffer(0), source);
    mesh->setProcessorSkinning(false);
    for (int render = 1; render <= 4; ++render)
        EXPECT_TRUE(renderedByTechnique()) << render;
    EXPECT_FALSE(renderedByTechnique());
    EXPECT_EQ(mesh->getMeshBuffer(0), source);
    // Drawn unskinned: the bind shape under the node's transformation.
    core::matrix4 moved;
    moved.setTranslation(core::vector3df(5, 0, 0));
    EXPECT_EQ(mesh->getWorldTransform(moved).getTranslation(), core::vector3df(5, 0, 0));
    // Skinned vertices already stand where the bones put them in the world. The node's move of 5
    // along x would shift them a second time, so the world transformation becomes the identity.
    mesh->setProcessorSkinning(true);
    EXPECT_EQ(mesh->getWorldTransform(moved), core::matrix4());
}

// A static pose stays through new frames of the bones; switched off, it follows them again.
TEST_F(SkinnedMeshTest, AStaticPoseIgnoresMovedBonesUntilSwitchedOff) {
    boost::intrusive_ptr<CSkinnedMesh> mesh = create(bdae::twoBoneStrip());
    ASSERT_TRUE(mesh);
    const core::matrix4 rest = bone2_->absolute;
    bone2_->absolute = rowMatrix({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {1, 0, 0});
    mesh->animate(16);
    os::Timer::tick(); // a new frame: the processor skins once per tick
    mesh->skinBuffer(0);
    // Switched on only after the bent pose has been skinned, since that is the pose to be kept.
    mesh->setStaticSkinning(true);
    bone2_->absolute = rest;
    mesh->animate(16);
    os::Timer::tick(); // a new frame: the processor skins once per tick
    mesh->skinBuffer(0);
    // Bone 2 is back at rest here, so a mesh that still followed it would give (2, 0, 0) instead
    // of the bent (1, 1, 0).
    core::vector3df end = readVector(*mesh->getMeshBuffer(0), video::EVA_POSITION, 4);
    EXPECT_NEAR(end.X, 1.0f, 1e-5f);
    EXPECT_NEAR(end.Y, 1.0f, 1e-5f);
    mesh->setStaticSkinning(false);
    // The new tick alone is enough for the mesh to pick up the resting bone; the bones aren't
    // animated again.
    os::Timer::tick();
    mesh->skinBuffer(0);
    end = readVector(*mesh->getMeshBuffer(0), video::EVA_POSITION, 4);
    EXPECT_NEAR(end.X, 2.0f, 1e-5f);
    EXPECT_NEAR(end.Y, 0.0f, 1e-5f);
}

TEST_F(SkinnedMeshTest, ATurnedBoneKeepsItsVerticesInTheBox) {
    boost::intrusive_ptr<CSkinnedMesh> mesh = create(bdae::twoBoneStrip());
    ASSERT_TRUE(mesh);
    // Sine and cosine of 45 degrees, about 0.7071.
    const float c = std::sqrt(0.5f);
    const core::matrix4 turn = rowMatrix({c, c, 0}, {-c, c, 0}, {0, 0, 1}, {0, 0, 0});
    bone1_->absolute = turn;
    core::matrix4 bind;
    bind.setTranslation(core::vector3df(1, 0, 0));
    // Applies the bind offset first and the turn second, so bone 2 lands at (c, c, 0) and the
    // strip turns as one rigid piece. With the factors swapped it would stay at (1, 0, 0).
    core::rowMatrixProduct34(bone2_->absolute, turn, bind);
    mesh->setDirty(SSkinningState::ESF_FRAME);
    mesh->skinBuffer(0);
    const core::aabbox3df box = mesh->getBoundingBox();
    const scene::CMeshBuffer& skinned = *mesh->getMeshBuffer(0);
    // All six vertices are tested, because the turn carries the strip's corners beyond the bones:
    // the end at (2, 0, 0) goes to about (1.414, 1.414, 0).
    for (uint32_t v = 0; v < 6; ++v) {
        const core::vector3df p = readVector(skinned, video::EVA_POSITION, v);
        EXPECT_GE(p.X, box.MinEdge.X - 1e-5f) << v;
        EXPECT_LE(p.X, box.MaxEdge.X + 1e-5f) << v;
        EXPECT_GE(p.Y, box.MinEdge.Y - 1e-5f) << v;
        EXPECT_LE(p.Y, box.MaxEdge.Y + 1e-5f) << v;
    }
    // Without bone boxes the box holds the bone positions.
    bdae::SDatabaseSource bare = bdae::twoBoneStrip();
    bare.controllers[0].skin.boneBoxes.clear();
    mesh = create(bare);
    ASSERT_TRUE(mesh);
    // Bone 1 is at the origin and bone 2 at (c, c, 0), so the box runs from zero to c along x,
    // although the skinned strip reaches further.
    EXPECT_EQ(mesh->getBoundingBox().MinEdge, core::vector3df(0, 0, 0));
    EXPECT_NEAR(mesh->getBoundingBox().MaxEdge.X, c, 1e-6f);
}

TEST_F(SkinnedMeshTest, TheFactoryMakesTheMeshAndItsNode) {
    database_ = open(bdae::twoBoneStrip());
    CColladaFactory& factory = CColladaFactory::getDefault();
    const boost::intrusive_ptr<IMesh> mesh =
        factory.createSkinnedMesh(database_, driver(), database_.getController(0), nullptr);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getMeshType(), EMT_SKINNED);
    const boost::intrusive_ptr<scene::ISceneNode> node =
        factory.createSkinnedMeshSceneNode(database_, mesh, SResRecord());
    ASSERT_TRUE(node);
    EXPECT_EQ(node->getType(), scene::ESNT_DATABASE_SKINNED_MESH);
    // The box follows the bones and is already in world space.
    static_cast<CSkinnedMesh&>(*mesh).setSkeletonRoot(root_.get());
    // Both bones move by 10 with their spacing of 1 unchanged, so the strip's x range of 0 to 2
    // becomes 10 to 12.
    bone1_->absolute.setTranslation(core::vector3df(10, 0, 0));
    bone2_->absolute.setTranslation(core::vector3df(11, 0, 0));
    EXPECT_EQ(node->getAbsoluteBoundingBox().MinEdge, core::vector3df(10, 0, -0.1f));
    EXPECT_EQ(node->getAbsoluteBoundingBox().MaxEdge, core::vector3df(12, 1, 0.1f));
    // Without a mesh there is nothing to show, and the factory answers null instead of an empty
    // node.
    EXPECT_FALSE(factory.createSkinnedMeshSceneNode(database_, nullptr, SResRecord()));
}

class ExternalSkinBlockTest : public SkinnedMeshTest {
protected:
    // The same strip, with its skin data in a separate block that is streamed from the file.
    static bdae::SDatabaseSource streamedStrip() {
        bdae::SDatabaseSource source = bdae::twoBoneStrip();
        source.streamSkins = true;
        return source;
    }
    // Makes one more mesh from the database already open, whereas create() would open a new file.
    // The mesh has no skeleton root, so a caller that skins it must set one.
    boost::intrusive_ptr<CSkinnedMesh> another() {
        return CSkinnedMesh::create(database_, driver(), database_.getController(0));
    }
    SResRecord block() const { return database_.getController(0).ref(dbrecord::kControllerData); }
    // Reads the count from the resource file itself, so it works when no mesh is left.
    int32_t references() const { return database_.getResFile()->getStreamedBlockReferences(block()); }
};

// Each mesh holds one reference to the block. The count goes from 2 to 1 to 0, and the block's
// data and the buffer inside it must last exactly until 0.
TEST_F(ExternalSkinBlockTest, TheMeshesOfAControllerShareItsBlockUntilTheLastGoes) {
    boost::intrusive_ptr<CSkinnedMesh> first = create(streamedStrip());
    ASSERT_TRUE(first);
    boost::intrusive_ptr<CSkinnedMesh> second = another();
    ASSERT_TRUE(second);
    EXPECT_EQ(references(), 2);
    EXPECT_EQ(second->getSkinData().getBoneCount(), 2u);
    second->setSkeletonRoot(root_.get());
    bone2_->absolute = rowMatrix({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {1, 0, 0});
    second->skinBuffer(0);
    const core::vector3df end = readVector(*second->getMeshBuffer(0), video::EVA_POSITION, 4);
    EXPECT_NEAR(end.X, 1.0f, 1e-5f);
    EXPECT_NEAR(end.Y, 1.0f, 1e-5f);
    // The influence buffer made for the skin sits in a slot inside the block.
    const SResRecord slot = second->getSkinData().influenceBufferSlot;
    // The database keeps the file open, so the block can still be queried after the last mesh is
    // gone. The slot was copied out of the mesh for the same reason.
    CResFile& file = *database_.getResFile();
    ASSERT_TRUE(file.getBuffer(slot));

    first = nullptr;
    EXPECT_EQ(references(), 1);
    EXPECT_TRUE(file.getStreamedBlockData(block()));
    EXPECT_TRUE(file.getBuffer(slot));
    second = nullptr;
    EXPECT_EQ(references(), 0);
    EXPECT_FALSE(file.getStreamedBlockData(block()));
    EXPECT_FALSE(file.getBuffer(slot));
}

TEST_F(ExternalSkinBlockTest, AnUnreadableOrDamagedBlockGivesNoMeshAndIsNotHeld) {
    const std::string image = bdae::databaseImage(streamedStrip());
    // An undamaged copy of the image, loaded just to work out where in the file the bytes to spoil
    // lie.
    const boost::intrusive_ptr<CResFile> probe = lumoratest::loadImageInMemory(image);
    const SResRecord record = CColladaDatabase(probe).getController(0).ref(dbrecord::kControllerData);
    // The record's address less the image's base is its offset in the file.
    const uint32_t recordOffset = probe->referenceTo(record, SResRecord::kImageBlock) - probe->getBase();
    // The block begins with its relocation table of four bytes an entry, and the data follows. A
    // block at 1000 with 3 relocations would have its data at 1012.
    const uint32_t dataOffset =
        record.u32(meshrecord::kBlockFileOffset) + 4 * record.u32(meshrecord::kBlockRelocationCount);
    // The image's size is the first offset past its last byte.
    const uint32_t past = static_cast<uint32_t>(image.size());
    const uint32_t tooMany = 5;
    const struct {
        const char* name;
        uint32_t place;
        uint32_t value;
        // The influence count is spoiled through a single byte, so the fields beside it stay
        // intact and the message can come from that count alone.
        size_t bytes; // of the value, from its low end
        const char* message;
    } cases[] = {
        {"offset past the file", recordOffset + meshrecord::kBlockFileOffset, past, 4,
         "the external skin block cannot be read"},
        {"influences in the block", dataOffset + skinrecord::kMaxInfluences, tooMany, 1,
         "influence count per vertex out of range"},
    };
    int model = 0;
    for (const auto& c : cases) {
        // A fresh copy for each case, so that damage doesn't add up.
        std::string bytes = image;
        std::memcpy(&bytes[c.place], &c.value, c.bytes);
        // The numbered name keeps the file manager from answering with the file it loaded for the
        // previous case.
        const std::string name = "damaged" + std::to_string(++model) + ".bdae";
        sandbox_.write("bundle/" + name, bytes);
        database_ = CColladaDatabase(name.c_str());
        // The database still opens, since the damage shows up only when a mesh asks for the skin.
        ASSERT_TRUE(database_) << c.name;
        logger_->entries.clear();
        EXPECT_FALSE(another()) << c.name;
        EXPECT_TRUE(logged(ELL_ERROR, c.message)) << c.name;
        // A failed creation has to give back any reference it took, or the block would stay loaded
        // with no owner.
        EXPECT_EQ(references(), 0) << c.name;
    }
}

class HardwareSkinningTest : public SkinnedMeshTest {
protected:
    // The order of the parameters fixes the numbers the tests read them by: 0 is the bone palette,
    // 1 the weight mask. The palette has room for four bones, more than the strip's two.
    boost::intrusive_ptr<video::CMaterial> material(uint32_t attributes) {
        const boost::intrusive_ptr<video::IShader> shader = new SkinShader(driver(), attributes, 4);
        return video::CMaterial::allocate(
            testsupport::RendererBuilder()
                .parameter("Bone Matrices", video::ESPT_BONE_MATRICES, video::ESPVT_FLOAT4X4, 4)
                .parameter("Weight Mask", video::ESPT_WEIGHT_MASK, video::ESPVT_FLOAT4)
                .technique("Default")
                .pass(shader)
                .build(driver(), "skinned"),
            "skinned", 0);
    }
};

TEST_F(HardwareSkinningTest, TheShaderGetsThePaletteAndTheWeightMask) {
    boost::intrusive_ptr<CSkinnedMesh> mesh = create(bdae::twoBoneStrip());
    ASSERT_TRUE(mesh);
    const boost::intrusive_ptr<video::CMaterial> skinned = material(kSkinAttributes);
    mesh->setMaterial(0, skinned, nullptr);
    bone2_->absolute = rowMatrix({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {1, 0, 0});
    // Preparing the buffer picks the technique and fills the material's parameters, so both are
    // checked only after this call.
    mesh->onPrepareBufferForRendering(1, driver(), 0);
    EXPECT_NE(dynamic_cast<detail::CHardwareMatrixSkinTechnique*>(mesh->getSkinBuffer(0).technique), nullptr);
    EXPECT_FALSE(mesh->needsSkinning());
    core::vector4df mask;
    ASSERT_TRUE(skinned->getParameter(1, 0, mask));
    // The strip's vertices have two influences each, so the first two weights count and the other
    // two are masked out.
    EXPECT_EQ(mask, core::vector4df(1, 1, 0, 0));
    // Bone 2: the bind pose's inverse (x - 1), then the quarter turn at x = 1.
    core::matrix4 palette;
    // Element 1 of parameter 0 is bone 2's matrix.
    ASSERT_TRUE(skinned->getParameter(0, 1, palette));
    const core::vector3df moved = palette.transformedVect(core::vector3df(2, 0, 0));
    EXPECT_NEAR(moved.X, 1.0f, 1e-5f);
    EXPECT_NEAR(moved.Y, 1.0f, 1e-5f);
    // The skinned buffer reads indices and weights from the shared influence block.
    const video::SVertexStream* weights =
        mesh->getMeshBuffer(0)->getVertexStreams()->getStream(video::EVA_SKIN_WEIGHTS);
    ASSERT_TRUE(weights && weights->buffer);
    // Two weights a vertex, in agreement with the two ones of the mask.
    EXPECT_EQ(weights->componentCount, 2);
    EXPECT_EQ(weights->stride, 12);
}

TEST_F(HardwareSkinningTest, ATechniqueWithoutSkinWeightsGoesToTheProcessor) {
    boost::intrusive_ptr<CSkinnedMesh> mesh = create(bdae::twoBoneStrip());
    ASSERT_TRUE(mesh);
    // The indices are there but the weights aren't, and a shader can't blend bones with half of
    // the pair.
    mesh->setMaterial(0, material(1u << video::EVA_POSITION | 1u << video::EVA_SKIN_INDICES), nullptr);
    mesh->onPrepareBufferForRendering(1, driver(), 0);
    EXPECT_NE(dynamic_cast<detail::CSoftwareSkinTechnique*>(mesh->getSkinBuffer(0).technique), nullptr);
    EXPECT_TRUE(mesh->needsSkinning());
}

TEST_F(HardwareSkinningTest, AsASkinnedMeshItsTechniquesDecideProcessorSkinning) {
    boost::intrusive_ptr<CSkinnedMesh> mesh = create(bdae::twoBoneStrip());
    ASSERT_TRUE(mesh);
    ISkinnedMesh& skinned = *mesh;
    mesh->setMaterial(0, material(kSkinAttributes), nullptr);
    // Chooses the technique at once, with no render in between.
    skinned.updateSkinTechnique(0);
    EXPECT_NE(dynamic_cast<detail::CHardwareMatrixSkinTechnique*>(mesh->getSkinBuffer(0).technique), nullptr);
    EXPECT_FALSE(skinned.isSoftwareSkinned());
    // A material without skin weights: the processor skins, through the interface too.
    mesh->setMaterial(0, material(1u << video::EVA_POSITION | 1u << video::EVA_SKIN_INDICES), nullptr);
    // Needed again because the material has changed; the answer below must come from the new one.
    skinned.updateSkinTechnique(0);
    EXPECT_TRUE(skinned.isSoftwareSkinned());
    bone2_->absolute = rowMatrix({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {1, 0, 0});
    mesh->setDirty(SSkinningState::ESF_FRAME);
    skinned.skinBuffer(0);
    // At rest this vertex has y = 0, so a height of 1 proves that the call through the interface
    // did skin the buffer.
    EXPECT_NEAR(readVector(*mesh->getMeshBuffer(0), video::EVA_POSITION, 4).Y, 1.0f, 1e-5f);
}

} // namespace
