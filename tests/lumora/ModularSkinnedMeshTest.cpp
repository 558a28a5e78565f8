/*
 * Builds small character scenes in a sandbox, loads them through a scripted factory and checks how
 * a modular skinned mesh merges the selected modules into shared buffers. The fixture's load()
 * turns the factory's module table into a database image, writes it, constructs the scene from it
 * and returns the modular node. While loading, the factory answers with meshes of known vertex
 * counts and keeps them, so a test can predict the merged indices and later inspect the meshes. A
 * test therefore fills the module table first, then loads, then changes selections or policies and
 * reads the buffers back.
 */
#include "lumora/collada/ModularSkinnedMesh.h"
#include "ModelFileFixture.h"
#include "bdae/DatabaseWriter.h"
#include "lumora/collada/ColladaFactory.h"
#include "lumora/collada/InstanceRecords.h"
#include "lumora/collada/ModularSkinnedMeshSceneNode.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/io/CAttributes.h"
#include "lumora/scene/SceneManager.h"
#include "support/ClientMemoryBuffer.h"
#include "support/MaterialFixtures.h"
#include "support/RecordingVideoDriver.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::collada;
using testsupport::ClientMemoryBuffer;

// A skinned mesh of one buffer per vertex count, each a triangle over vertices 0, 1 and the last, that
// counts its skinning calls.
class ScriptedSkinnedMesh : public ISkinnedMesh {
public:
    // The last index is count - 1, so a merged index list shows both where a module's vertices
    // begin and where they end. A count of 4 gives the triangle 0, 1, 3.
    ScriptedSkinnedMesh(const std::vector<uint32_t>& vertexCounts, bool software) : software_(software) {
        for (uint32_t count : vertexCounts) {
            boost::intrusive_ptr<video::CVertexStreams> streams =
                video::CVertexStreams::create(1u << video::EVA_POSITION);
            // Three floats per vertex: 4 vertices make 12 floats, passed on below as 48 bytes. The
            // values are all equal because the tests look at counts and indices, not at positions.
            const std::vector<float> positions(3 * count, 1.0f);
            streams->setStreams(ClientMemoryBuffer::withCopyOf(positions.data(),
                                                               uint32_t(positions.size() * 4),
                                                               video::EBT_VERTEX, video::EBU_NONE),
                                1u << video::EVA_POSITION, false, false);
            streams->setVertexCount(count);
            // The cast holds for counts from 1 to 65,536. The largest count used here, 40000,
            // gives 39999; a count of 0 would wrap round to 65535.
            const uint16_t indices[3] = {0, 1, uint16_t(count - 1)};
            video::CPrimitiveStream primitives;
            primitives.indexBuffer =
                ClientMemoryBuffer::withCopyOf(indices, sizeof(indices), video::EBT_INDEX, video::EBU_NONE);
            primitives.indexCount = 3;
            // One past the last vertex used, so merging a buffer of 4 with one of 3 must give 7.
            primitives.endVertex = count;
            primitives.indexType = video::EIT_16BIT;
            buffers_.push_back(new scene::CMeshBuffer(streams, primitives));
        }
        // One empty slot per buffer. Materials stay null until setMaterial fills them, and an
        // index past the last buffer is ignored there and answered with null by the getters.
        materials_.resize(buffers_.size());
    }

    boost::intrusive_ptr<scene::IMesh> clone() const override { return nullptr; }
    uint32_t getMeshBufferCount() const override { return uint32_t(buffers_.size()); }
    boost::intrusive_ptr<scene::CMeshBuffer> getMeshBuffer(uint32_t i) const override {
        return i < buffers_.size() ? buffers_[i] : nullptr;
    }
    boost::intrusive_ptr<video::CMaterial> getMaterial(uint32_t i) const override {
        return i < materials_.size() ? materials_[i] : nullptr;
    }
    boost::intrusive_ptr<video::CMaterialVertexAttributeMap>
    getMaterialVertexAttributeMap(uint32_t) const override {
        // The map passed to setMaterial is dropped, so a module never has one of its own. The last
        // test relies on this to tell a module's map from a merged buffer's.
        return nullptr;
    }
    void setMaterial(uint32_t i, const boost::intrusive_ptr<video::CMaterial>& material,
                     const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>&) override {
        if (i < materials_.size()) materials_[i] = material;
    }
    const core::aabbox3df& getBoundingBox() const override { return box_; }
    void setBoundingBox(const core::aabbox3df& box) override { box_ = box; }
    bool isSoftwareSkinned() const override { return software_; }
    // No vertex is touched. A test reads the counter before and after a frame to see whether the
    // modular mesh asked for skinning.
    void skinBuffer(uint32_t) override { ++skinned; }

    int skinned = 0;

private:
    std::vector<boost::intrusive_ptr<scene::CMeshBuffer>> buffers_;
    std::vector<boost::intrusive_ptr<video::CMaterial>> materials_;
    core::aabbox3df box_;
    bool software_;
};

// Describes one module for the factory. {{4}} is a processor-skinned mesh with one buffer of four
// vertices; {{5}, false} is one buffer of five vertices skinned on the GPU.
struct SModuleSpec {
    std::vector<uint32_t> vertexCounts;
    bool software = true;
};

// Skin controllers become scripted meshes; effect "fx" and effect "other" get renderers of different
// shaders, so their materials never batch together.
class ModuleFactory : public CColladaFactory {
public:
    // Looks the controller up by its id, which has no leading '#', unlike the references in the
    // categories. An id missing from the table yields null instead of a mesh.
    boost::intrusive_ptr<collada::IMesh> createSkinnedMesh(const CColladaDatabase&, video::IVideoDriver*,
                                                           const SResRecord& controller,
                                                           CRootSceneNode*) override {
        const auto found = modules.find(controller.text(dbrecord::kControllerId));
        if (found == modules.end()) return nullptr;
        boost::intrusive_ptr<ScriptedSkinnedMesh> mesh(
            new ScriptedSkinnedMesh(found->second.vertexCounts, found->second.software));
        // Meshes are kept in order of creation, so built.back() is the latest one and the size
        // tells whether anything was built again. The references held here also keep replaced
        // meshes alive, so a new mesh cannot reuse the address of an old one.
        built.push_back(mesh);
        return mesh;
    }
    boost::intrusive_ptr<video::CMaterialRenderer>
    createMaterialRenderer(const CColladaDatabase&, video::IVideoDriver* driver, const SResRecord&,
                           const char* id, const char*, CRootSceneNode*) override {
        // The first request for an id inserts a null entry, which is then filled through this
        // reference. Later requests return the same object, so two materials of one effect share
        // one renderer.
        boost::intrusive_ptr<video::CMaterialRenderer>& renderer = renderers[id];
        if (!renderer) {
            // The shader number is worked out before the push, so the first effect gets 1 and the
            // second 2. Distinct numbers keep the effects' shaders apart.
            shaders.push_back(new testsupport::ShaderDouble(uint16_t(shaders.size() + 1), id, driver));
            renderer = testsupport::RendererBuilder()
                           .technique("Plain")
                           .pass(shaders.back(), std::vector<uint16_t>{})
                           .build(driver, id);
        }
        return renderer;
    }
    // One value for every skin. A test that wants another sets frameStreams before load(), so that
    // construction already sees it.
    int32_t getModularSkinBufferFlag(const CColladaDatabase&, const SResRecord&) override {
        return frameStreams;
    }

    // Keyed by controller id without '#'. It must be filled before load(), which writes one skin
    // controller for each entry.
    std::map<std::string, SModuleSpec> modules;
    std::map<std::string, boost::intrusive_ptr<video::CMaterialRenderer>> renderers;
    std::vector<boost::intrusive_ptr<video::IShader>> shaders;
    std::vector<boost::intrusive_ptr<ScriptedSkinnedMesh>> built;
    int32_t frameStreams = 1;
    bool keepClientCopies = false;
};

// The numbers index the material list in load(): 0 is skin, 1 is metal and 2 is cloth. Leaving
// them out gives the module the skin material.
bdae::SModuleSource module(const char* reference, std::vector<int32_t> materials = {0}) {
    return {reference, std::move(materials)};
}

// Members are destroyed in reverse order of declaration, so the scene in root_ lets go of its
// meshes before the factory, the device and the sandbox go away. The device is built from
// sandbox_.fs() and so has to be declared after the sandbox.
class ModularSkinnedMeshTest : public ::testing::Test {
protected:
    // A scene whose node holds a modular skin of the categories; material 0 uses "fx", 1 "other".
    CModularSkinnedMeshSceneNode* load(std::vector<bdae::SModuleCategorySource> categories,
                                       int32_t fixed = 0) {
        bdae::SDatabaseSource source;
        source.effects = {bdae::SEffectSource{"fx", {}}, bdae::SEffectSource{"other", {}}};
        // The second value picks the effect: skin and cloth both use effect 0, metal uses effect
        // 1. Modules with materials 0 and 2 can therefore share a buffer, while material 1 forces
        // another one.
        source.materials = {{"skin", 0, "", "", {}}, {"metal", 1, "", "", {}}, {"cloth", 0, "", "", {}}};
        // Every entry of the table becomes a controller, whether or not a category refers to it.
        // The entries come in the map's order, sorted by id, not in the order the test wrote them.
        for (const auto& entry : factory_.modules) {
            bdae::SControllerSource controller;
            controller.kind = dbrecord::ECK_SKIN;
            controller.id = entry.first;
            source.controllers.push_back(controller);
        }
        bdae::SInstanceSource skin;
        skin.kind = instrecord::EIK_MODULAR_SKIN;
        skin.categories = std::move(categories);
        // Fixed categories are left out of the count the mesh reports: three categories with one
        // fixed give a getCategoryCount() of 2.
        skin.fixedCategories = fixed;
        bdae::SNodeSource node = lumoratest::sceneNode("character");
        node.instances = {skin};
        source.visualScenes = {{"scene", "Scene", {node}}};
        source.sceneInstances = {lumoratest::instanceOf(instrecord::kVisualSceneInstance, "#scene")};
        // The counter gives each load its own file, modular1.bdae and then modular2.bdae, so a
        // second load in a test does not overwrite the first.
        const std::string name = "modular" + std::to_string(++loads_) + ".bdae";
        sandbox_.write("bundle/" + name, bdae::databaseImage(source));
        // root_ owns the tree, so the raw pointer returned below lasts only while root_ holds this
        // scene. Another load() replaces it.
        root_ = CColladaDatabase::constructScene(device_->getVideoDriver(), name.c_str(), 0, &factory_);
        // The modular node is expected as the first child of the first child of the root. If a
        // level is absent the result is null, which is why the tests assert the node before using
        // it.
        if (!root_ || root_->getChildren().empty() || root_->getChildren().front().getChildren().empty())
            return nullptr;
        const scene::ISceneNode& child = root_->getChildren().front().getChildren().front();
        // The child list gives const access only, hence the const_cast. The dynamic_cast turns a
        // child of some other type into null, so a wrong scene shows up as a failed assertion.
        return const_cast<CModularSkinnedMeshSceneNode*>(
            dynamic_cast<const CModularSkinnedMeshSceneNode*>(&child));
    }

    // The merged indices, from the client copy or, once bound, from the GPU copy.
    std::vector<uint16_t> indices(CModularSkinnedMesh& mesh, uint32_t buffer) {
        const video::CPrimitiveStream& primitives = mesh.getMeshBuffer(buffer)->getPrimitiveStream();
        // The static_cast is unchecked, so this helper is only for buffers whose index memory is a
        // ClientMemoryBuffer.
        const auto& memory = static_cast<const ClientMemoryBuffer&>(*primitives.indexBuffer);
        const std::vector<uint8_t> bytes = memory.getClientData() ? memory.bytes() : memory.gpuBytes;
        std::vector<uint16_t> values(primitives.indexCount);
        // When fewer bytes are there than the index count needs, nothing is copied and the zeros
        // remain. The comparison in the test then fails instead of the copy reading past the end.
        if (bytes.size() >= values.size() * 2) std::memcpy(values.data(), bytes.data(), values.size() * 2);
        return values;
    }

    testsupport::FsSandbox sandbox_;
    boost::intrusive_ptr<testsupport::CapturingLogger> logger_{new testsupport::CapturingLogger()};
    boost::intrusive_ptr<lumoratest::RecordingModelDevice> device_{
        new lumoratest::RecordingModelDevice(sandbox_.fs())};
    ModuleFactory factory_;
    boost::intrusive_ptr<CRootSceneNode> root_;
    int loads_ = 0;
};

TEST_F(ModularSkinnedMeshTest, CompatibleProcessorSkinnedModulesShareOneBuffer) {
    // Body and head use materials 0 and 2, which share an effect, so they can merge. The third
    // module has a compatible material too, and only its GPU skinning keeps it out.
    factory_.modules = {
        {"body-mesh-skin", {{4}}}, {"head-mesh-skin", {{3}}}, {"gpu-mesh-skin", {{5}, false}}};
    CModularSkinnedMeshSceneNode* node = load({{"Body", "#body-mesh-skin", {module("#body-mesh-skin")}},
                                               {"Head", "#head-mesh-skin", {module("#head-mesh-skin", {2})}},
                                               {"Gpu", "#gpu-mesh-skin", {module("#gpu-mesh-skin")}}});
    ASSERT_TRUE(node);
    EXPECT_EQ(node->getType(), scene::makeTypeCode("daeM"));
    // Pins the byte order of the code: the first character lands in the lowest byte, so 'd' is
    // 0x64 at the bottom and 'M' is 0x4D at the top.
    EXPECT_EQ(node->getType(), 0x4D656164u);
    CModularSkinnedMesh& mesh = *node->getModularMesh();
    EXPECT_EQ(mesh.getMeshType(), EMT_MODULAR_SKINNED);
    ASSERT_EQ(mesh.getMeshBufferCount(), 2u);
    EXPECT_TRUE(mesh.isMerged(0));
    // The first number of each pair is the category the piece came from. Both modules have a
    // single buffer, so the second number is 0 in both pairs.
    EXPECT_EQ(*mesh.getSources(0), (std::vector<std::pair<uint32_t, uint32_t>>{{0, 0}, {1, 0}}));
    // The head's indices follow the body's four vertices.
    EXPECT_EQ(indices(mesh, 0), (std::vector<uint16_t>{0, 1, 3, 4, 5, 6}));
    // Four body vertices plus three head vertices.
    EXPECT_EQ(mesh.getMeshBuffer(0)->getPrimitiveStream().endVertex, 7u);
    // Skinned on the GPU: drawn straight from the module.
    EXPECT_FALSE(mesh.isMerged(1));
    EXPECT_EQ(mesh.getMeshBuffer(1), mesh.getModuleMesh(2)->getMeshBuffer(0));
    // One processor-skinned module is enough for the whole mesh to report software skinning, even
    // with a GPU module beside it.
    EXPECT_TRUE(mesh.isSoftwareSkinned());
}

TEST_F(ModularSkinnedMeshTest, IncompatibleMaterialsGetBuffersOfTheirOwn) {
    // Both modules are skinned on the processor and are small, so the differing effects of
    // materials 0 and 1 are the only thing that separates them.
    factory_.modules = {{"body-mesh-skin", {{4}}}, {"armour-mesh-skin", {{3}}}};
    CModularSkinnedMeshSceneNode* node =
        load({{"Body", "#body-mesh-skin", {module("#body-mesh-skin")}},
              {"Armour", "#armour-mesh-skin", {module("#armour-mesh-skin", {1})}}});
    ASSERT_TRUE(node);
    CModularSkinnedMesh& mesh = *node->getModularMesh();
    ASSERT_EQ(mesh.getMeshBufferCount(), 2u);
    EXPECT_TRUE(mesh.isMerged(0) && mesh.isMerged(1));
    // Offsets start again in each merged buffer. Had the armour followed the body's four vertices,
    // its indices would be 4, 5, 6.
    EXPECT_EQ(indices(mesh, 1), (std::vector<uint16_t>{0, 1, 2}));
}

// 16-bit indices reach 65,536 vertices: a module that would pass them starts a new merged buffer.
TEST_F(ModularSkinnedMeshTest, SeventyThousandVerticesMakeTwoMergedBuffers) {
    // Both modules use the same material, so only the size can split them: 40000 + 30000 = 70000
    // vertices, more than 65,536.
    factory_.modules = {{"big-mesh-skin", {{40000}}}, {"more-mesh-skin", {{30000}}}};
    CModularSkinnedMeshSceneNode* node = load({{"Big", "#big-mesh-skin", {module("#big-mesh-skin")}},
                                               {"More", "#more-mesh-skin", {module("#more-mesh-skin")}}});
    ASSERT_TRUE(node);
    CModularSkinnedMesh& mesh = *node->getModularMesh();
    ASSERT_EQ(mesh.getMeshBufferCount(), 2u);
    EXPECT_TRUE(mesh.isMerged(0) && mesh.isMerged(1));
    // The second buffer counts from 0 again, so its last index is 30000 - 1 = 29999. In one shared
    // buffer it would be 69999, which 16 bits cannot hold.
    EXPECT_EQ(indices(mesh, 1), (std::vector<uint16_t>{0, 1, 29999}));
}

TEST_F(ModularSkinnedMeshTest, ModulesAreFoundInTheFirstCategoryAndReselectingDoesNothing) {
    // The shared module is listed in two categories at different places, second in category 0 and
    // first in category 1, so the index found shows which list was used.
    factory_.modules = {{"a-mesh-skin", {{4}}}, {"shared-mesh-skin", {{3}}}, {"b-mesh-skin", {{5}}}};
    CModularSkinnedMeshSceneNode* node = load(
        {{"TW_MSkin_Unique", "#a-mesh-skin", {module("#a-mesh-skin"), module("#shared-mesh-skin")}},
         {"TW_MSkin_Share12", "#shared-mesh-skin", {module("#shared-mesh-skin"), module("#b-mesh-skin")}},
         {"Fixed", "#b-mesh-skin", {module("#b-mesh-skin")}}},
        1);
    ASSERT_TRUE(node);
    CModularSkinnedMesh& mesh = *node->getModularMesh();
    // 1 is the module's place in category 0; its place in category 1 would be 0.
    EXPECT_EQ(mesh.findModule("#shared-mesh-skin"), 1);
    EXPECT_EQ(mesh.findModule("#missing"), -1);
    EXPECT_EQ(mesh.getCategoryCount(), 2);
    EXPECT_STREQ(mesh.getCategoryName(1), "TW_MSkin_Share12");
    EXPECT_EQ(mesh.getCategoryName(2), nullptr);
    EXPECT_EQ(mesh.getModuleReference(2, 0), nullptr);
    EXPECT_EQ(mesh.getModuleReference(0, 2), nullptr);
    EXPECT_EQ(mesh.getSelectedModule(0), 0);

    // Taken before selecting the module that is already selected. Even with an immediate update
    // requested, the mesh, the vertex buffer and the number of built meshes must stay as they are.
    collada::IMesh* selected = mesh.getModuleMesh(0);
    video::IBuffer* vertices = mesh.getVertexBuffer(0);
    const size_t builds = factory_.built.size();
    mesh.setModule(0, 0, true);
    EXPECT_EQ(mesh.getModuleMesh(0), selected);
    EXPECT_EQ(mesh.getVertexBuffer(0), vertices);
    EXPECT_EQ(factory_.built.size(), builds);

    node->setModule("TW_MSkin_Unique", "#shared-mesh-skin", true);
    EXPECT_EQ(mesh.getSelectedModule(0), 1);
    // A reference that the category does not list clears the selection, leaving -1 and no module
    // mesh, rather than keeping the previous module.
    node->setModule("TW_MSkin_Unique", "#nothing", true);
    EXPECT_EQ(mesh.getSelectedModule(0), -1);
    EXPECT_FALSE(mesh.getModuleMesh(0));
}

// The exact policy sizes a buffer to what it needs, smaller too; a fixed buffer that is too small is
// an error that stops the rebuild.
TEST_F(ModularSkinnedMeshTest, ExactBuffersShrinkFixedOnesRefuseToGrow) {
    factory_.modules = {{"a-mesh-skin", {{4}}}, {"b-mesh-skin", {{3}}}};
    CModularSkinnedMeshSceneNode* node = load(
        {{"A", "#a-mesh-skin", {module("#a-mesh-skin")}}, {"B", "#b-mesh-skin", {module("#b-mesh-skin")}}});
    ASSERT_TRUE(node);
    CModularSkinnedMesh& mesh = *node->getModularMesh();
    mesh.setSizePolicy(CModularSkinnedMesh::ESP_EXACT);
    video::IBuffer* indexBuffer = mesh.getMeshBuffer(0)->getPrimitiveStream().indexBuffer.get();
    // Two triangles give 6 indices of 2 bytes each, so 12 bytes. With module B deselected, 3
    // indices remain and the size drops to 6.
    EXPECT_EQ(indexBuffer->getSize(), 12u);
    mesh.setModule(1, -1, true);
    // The same buffer object is resized in place, so the pointer taken earlier can still be used
    // for the next check.
    ASSERT_EQ(mesh.getMeshBuffer(0)->getPrimitiveStream().indexBuffer.get(), indexBuffer);
    EXPECT_EQ(indexBuffer->getSize(), 6u);

    mesh.setSizePolicy(CModularSkinnedMesh::ESP_FIXED);
    // Passing false leaves the rebuild to the explicit updateBuffer call, whose result can then be
    // checked. Module B needs 12 bytes again, but the fixed buffer was left at 6.
    mesh.setModule(1, 0, false);
    EXPECT_EQ(mesh.updateBuffer(true), 2u);
    EXPECT_FALSE(mesh.getMeshBuffer(0));
    bool logged = false;
    for (const auto& entry : logger_->entries)
        logged |= entry.level == ELL_ERROR &&
                  entry.text.find("failed to allocate buffer of size 12 (max set to 6)") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(ModularSkinnedMeshTest, StaticSkinningReachesEverySelectedModule) {
    // One module is skinned on the processor and one on the GPU, so the flag must get through
    // whichever way a module is skinned.
    factory_.modules = {{"a-mesh-skin", {{4}}}, {"b-mesh-skin", {{3}, false}}};
    CModularSkinnedMeshSceneNode* node = load(
        {{"A", "#a-mesh-skin", {module("#a-mesh-skin")}}, {"B", "#b-mesh-skin", {module("#b-mesh-skin")}}});
    ASSERT_TRUE(node);
    CModularSkinnedMesh& mesh = *node->getModularMesh();
    mesh.setStaticSkinning(true);
    EXPECT_TRUE(mesh.isStaticSkinning());
    // The cast to ISkinnedMesh is valid because the factory builds nothing but ScriptedSkinnedMesh
    // objects.
    for (uint32_t category = 0; category < 2; ++category)
        EXPECT_TRUE(static_cast<ISkinnedMesh*>(mesh.getModuleMesh(category))->isStaticSkinning()) << category;
    mesh.setStaticSkinning(false);
    for (uint32_t category = 0; category < 2; ++category)
        EXPECT_FALSE(static_cast<ISkinnedMesh*>(mesh.getModuleMesh(category))->isStaticSkinning())
            << category;
}

TEST_F(ModularSkinnedMeshTest, NotAnimatedAfterTheCountdownComposesNothing) {
    factory_.modules = {{"a-mesh-skin", {{4}}}};
    factory_.frameStreams = 0;
    CModularSkinnedMeshSceneNode* node = load({{"A", "#a-mesh-skin", {module("#a-mesh-skin")}}});
    ASSERT_TRUE(node);
    CModularSkinnedMesh& mesh = *node->getModularMesh();
    // A precondition for the rest of the test, which passes this same bit to the prepare calls
    // below.
    ASSERT_EQ(mesh.getPrepareMask() & 1u, 1u); // persistent streams
    mesh.setAnimated(false);
    // Switching animation off does not stop the work at once: the countdown starts at 4 and each
    // prepare call takes one off, reaching 0 after four frames.
    EXPECT_EQ(mesh.getAnimationCountdown(), 4);
    video::IVideoDriver* driver = device_->getVideoDriver();
    for (int frame = 0; frame < 4; ++frame)
        mesh.onPrepareBufferForRendering(1, driver, 0);
    EXPECT_EQ(mesh.getAnimationCountdown(), 0);
    // Read only after the countdown has run out, since the frames before it may still skin. The
    // fifth call must answer that the buffer can be drawn without raising the count.
    const int skinned = factory_.built.back()->skinned;
    EXPECT_EQ(mesh.onPrepareBufferForRendering(1, driver, 0), uint32_t(EPBS_DRAW));
    EXPECT_EQ(factory_.built.back()->skinned, skinned);
}

// The skinned boxes lie where the bones put them in the world: a node standing far from the origin
// answers that box, not the box moved once more by its own transformation.
TEST_F(ModularSkinnedMeshTest, TheAbsoluteBoxIsTheSkinnedBoxWhereverTheNodeStands) {
    factory_.modules = {{"a-mesh-skin", {{4}}}};
    CModularSkinnedMeshSceneNode* node = load({{"A", "#a-mesh-skin", {module("#a-mesh-skin")}}});
    ASSERT_TRUE(node);
    const core::vector3df place(10.0f, 100.0f, -6.0f);
    // The box runs from (9, 100, -7) to (11, 102, -5). Adding the node's position a second time
    // would put its lower corner at (19, 200, -13), so the error could not go unnoticed.
    const core::aabbox3df bones(place - core::vector3df(1.0f, 0.0f, 1.0f),
                                place + core::vector3df(1.0f, 2.0f, 1.0f));
    // Stands in for the result of skinning. It has to be set before animate(), which carries the
    // module's box over to the modular mesh, and the node is moved only afterwards.
    factory_.built.back()->setBoundingBox(bones);
    node->getModularMesh()->animate(0);
    node->setPosition(place);
    node->refreshAbsolutePosition(true);
    const core::aabbox3df& box = node->getAbsoluteBoundingBox();
    EXPECT_EQ(box.MinEdge, bones.MinEdge);
    EXPECT_EQ(box.MaxEdge, bones.MaxEdge);
}

TEST_F(ModularSkinnedMeshTest, CategoriesAreNodeAttributes) {
    factory_.modules = {{"a-mesh-skin", {{4}}}, {"b-mesh-skin", {{3}}}};
    CModularSkinnedMeshSceneNode* node =
        load({{"Unique", "", {module("#a-mesh-skin"), module("#b-mesh-skin")}}});
    ASSERT_TRUE(node);
    CModularSkinnedMesh& mesh = *node->getModularMesh();
    EXPECT_EQ(mesh.getSelectedModule(0), -1);

    boost::intrusive_ptr<io::CAttributes> attributes(new io::CAttributes());
    node->serializeAttributes(attributes.get(), nullptr);
    std::vector<std::string> literals;
    attributes->getAttributeEnumLiterals("Unique", literals);
    // The choices are the module references in category order, followed by an entry for no module.
    // That last entry goes with index -1, not with index 2.
    EXPECT_EQ(literals, (std::vector<std::string>{"#a-mesh-skin", "#b-mesh-skin", "not used (-1)"}));
    EXPECT_EQ(attributes->getAttributeAsEnumIndex("Unique", nullptr), -1);

    // Changing the attribute alone does not select anything; the node takes the choice over in
    // deserializeAttributes.
    attributes->setAttributeAsEnum("Unique", "#b-mesh-skin", nullptr);
    node->deserializeAttributes(attributes.get(), nullptr);
    EXPECT_EQ(mesh.getSelectedModule(0), 1);
    ASSERT_EQ(mesh.getMeshBufferCount(), 1u);
    attributes->setAttributeAsEnum("Unique", "not used (-1)", nullptr);
    node->deserializeAttributes(attributes.get(), nullptr);
    EXPECT_EQ(mesh.getSelectedModule(0), -1);
    // With its only category unused the mesh has no buffers at all, rather than one empty buffer.
    EXPECT_EQ(mesh.getMeshBufferCount(), 0u);
}

TEST_F(ModularSkinnedMeshTest, ReserveBuffersPerCompatibleMaterialSizedForTheLargest) {
    // Modules a and b fall into one group, sized for the larger of 4 and 9 vertices, and c makes a
    // group of its own with 6. Two reserve buffers are expected, not three.
    factory_.modules = {{"a-mesh-skin", {{4}}}, {"b-mesh-skin", {{9}}}, {"c-mesh-skin", {{6}}}};
    // Modules a and b use compatible materials (skin, cloth), c another (metal).
    CModularSkinnedMeshSceneNode* node =
        load({{"Unique",
               "#a-mesh-skin",
               {module("#a-mesh-skin", {0}), module("#b-mesh-skin", {2}), module("#c-mesh-skin", {1})}}});
    ASSERT_TRUE(node);
    device_->getSceneManager()->getRootSceneNode()->addChild(root_);
    node->prepareReserveBuffers();
    const auto* reserves = node->getModularMesh()->getReserveBuffers(0);
    ASSERT_TRUE(reserves);
    ASSERT_EQ(reserves->size(), 2u);
    std::vector<uint32_t> vertexCounts;
    for (const auto& reserve : *reserves)
        vertexCounts.push_back(reserve.second->getPrimitiveStream().endVertex);
    // Sorting makes the comparison independent of the order in which the reserve buffers are
    // stored.
    std::sort(vertexCounts.begin(), vertexCounts.end());
    EXPECT_EQ(vertexCounts, (std::vector<uint32_t>{6, 9}));
    device_->getSceneManager()->getRootSceneNode()->removeChild(root_.get());
}

// Driver data that notes the vertex data handed to it.
class NotingDriverData : public video::IDriverData {
public:
    // The pointers are kept only to be compared with the expected objects; they own nothing.
    struct SUpdate {
        const video::CVertexStreams* streams;
        uint32_t mask;
        const video::CMaterial* material;
    };
    // The list belongs to the test and is held by reference, so it must still exist whenever
    // updateVertexData runs.
    explicit NotingDriverData(std::vector<SUpdate>& updates) : updates_(updates) {}
    void onBufferDeleted() override {}
    void updateVertexData(const video::CVertexStreams& streams, const video::CPrimitiveStream&, uint32_t mask,
                          const video::CMaterial* material, const video::CMaterialVertexAttributeMap*,
                          video::IVideoDriver*) override {
        updates_.push_back({&streams, mask, material});
    }

private:
    std::vector<SUpdate>& updates_;
};

TEST_F(ModularSkinnedMeshTest, AReserveBufferWithDriverDataTakesItsModulesStaticAttributes) {
    factory_.modules = {{"body-mesh-skin", {{4}}}, {"head-mesh-skin", {{3}}}};
    CModularSkinnedMeshSceneNode* node =
        load({{"Body", "#body-mesh-skin", {module("#body-mesh-skin")}},
              {"Head", "#head-mesh-skin", {module("#head-mesh-skin", {2})}}});
    ASSERT_TRUE(node);
    CModularSkinnedMesh& mesh = *node->getModularMesh();
    ASSERT_EQ(mesh.getMeshBufferCount(), 1u);
    // The starting point, before there is a reserve buffer: both modules are merged, 4 + 3 = 7
    // vertices.
    EXPECT_EQ(mesh.getMeshBuffer(0)->getPrimitiveStream().endVertex, 7u);

    std::vector<NotingDriverData::SUpdate> updates;
    collada::IMesh* head = mesh.getModuleMesh(1);
    boost::intrusive_ptr<scene::CMeshBuffer> reserve(
        new scene::CMeshBuffer(video::CVertexStreams::create(1u << video::EVA_POSITION), {}));
    // The driver data is attached before the buffer is handed over, so it is already in place when
    // the rebuild reaches the head module.
    reserve->replaceDriverData(new NotingDriverData(updates));
    // Registered for category 1 under the head's own material. The body has no reserve buffer and
    // so goes on being merged.
    mesh.setReserveBuffer(1, head->getMaterial(0).get(), reserve);
    mesh.refreshReserveBuffers();
    mesh.onPrepareBufferForRendering(0, device_->getVideoDriver(), 0); // the pending rebuild
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].streams, head->getMeshBuffer(0)->getVertexStreams());
    EXPECT_EQ(updates[0].mask, CModularSkinnedMesh::kStaticAttributes);
    EXPECT_EQ(updates[0].material, head->getMaterial(0).get());
    // The head adds no vertices or indices to the merged buffer.
    EXPECT_EQ(mesh.getMeshBuffer(0)->getPrimitiveStream().endVertex, 4u);
    // Only the body's triangle is left. While the head was merged, its 4, 5, 6 followed these
    // three indices.
    EXPECT_EQ(indices(mesh, 0), (std::vector<uint16_t>{0, 1, 3}));
}

TEST_F(ModularSkinnedMeshTest, AMergedBufferGetsAnAttributeMapOfItsMaterialsRenderer) {
    // The processor-skinned body gives a merged buffer at index 0 and the GPU module a direct one
    // at index 1, so both ways of finding a map are covered.
    factory_.modules = {{"body-mesh-skin", {{4}}}, {"gpu-mesh-skin", {{5}, false}}};
    CModularSkinnedMeshSceneNode* node = load({{"Body", "#body-mesh-skin", {module("#body-mesh-skin")}},
                                               {"Gpu", "#gpu-mesh-skin", {module("#gpu-mesh-skin")}}});
    ASSERT_TRUE(node);
    CModularSkinnedMesh& mesh = *node->getModularMesh();
    ASSERT_EQ(mesh.getMeshBufferCount(), 2u);
    const boost::intrusive_ptr<video::CMaterialVertexAttributeMap> map =
        mesh.getMaterialVertexAttributeMap(0);
    ASSERT_TRUE(map);
    // The map has to belong to the very renderer the buffer's material uses, so the objects
    // themselves are compared.
    EXPECT_EQ(map->getRenderer(), mesh.getMaterial(0)->getRenderer());
    EXPECT_NE(map->get(0, 0), nullptr);
    // A buffer drawn straight from its module keeps the module's map (none here).
    EXPECT_FALSE(mesh.getMaterialVertexAttributeMap(1));
}

} // namespace
