// First: its nodes name the engine's core namespace before the game's is declared.
#include "lumora/SceneTestNodes.h"

#include "engine/scene/GameSceneManager.h"
#include "engine/scene/LayeredMeshSceneNode.h"
#include "engine/scene/LayeredModularSkinnedMeshSceneNode.h"
#include "engine/scene/NodeUserPointer.h"
#include "engine/scene/RenderLayers.h"
#include "engine/scene/ShadowSceneNode.h"
#include "lumora/DatabaseMeshDouble.h"
#include "support/EngineDoubles.h"
#include "support/EngineScope.h"
#include "support/MaterialFixtures.h"
#include "support/TriangleMeshWriter.h"
#include "twf/core/Globals.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

namespace renderpass = lumora::video::detail::renderpass;
using lumora::collada::CMeshSceneNode;
using lumora::scene::ISceneNode;
using MaterialPtr = boost::intrusive_ptr<lumora::video::CMaterial>;
using Registrations = std::vector<std::pair<uint32_t, uintptr_t>>;

// Reads the first pass at the moment of the call, so one material can answer differently during a
// draw and after it: "stone" is logged without depth test on layer 11 and tests depth again once
// the draw is over.
bool depthTestOf(const lumora::video::CMaterial& material) {
    return material.getEffectiveTechnique()->Passes[0].RenderState.is(renderpass::DepthTestEnable);
}

// A material whose renderer's one pass tests depth or not.
MaterialPtr materialWithDepthTest(const char* name, bool on) {
    renderpass::SRenderState state;
    state.set(renderpass::DepthTestEnable, on ? 1 : 0);
    // The same name goes to the renderer and to the material; the driver's log prints the
    // material's.
    return lumora::video::CMaterial::allocate(
        testsupport::RendererBuilder().technique("Default").pass(nullptr, state).build(nullptr, name), name,
        0);
}

const std::string kLogPrefix = "setMaterial ";

// Notes, for every material set, whether its pass tests depth at that moment: the draw's state.
class DepthNotingDriver : public testsupport::RecordingVideoDriver {
public:
    // The note is taken before the base class handles the call. A null material adds no note but
    // is still passed on. With batching on, an entry reads like "stone depth batched", so a
    // missing suffix shows that batching was off during that draw.
    void setMaterial(const MaterialPtr& material,
                     const boost::intrusive_ptr<lumora::video::CMaterialVertexAttributeMap>& map) override {
        if (material)
            draws.push_back(std::string(material->getName()) +
                            (depthTestOf(*material) ? " depth" : " no depth") +
                            (isOptionOn(lumora::video::EDO_BATCHING) ? " batched" : ""));
        RecordingVideoDriver::setMaterial(material, map);
    }
    // Nothing clears this list, so a test compares it with all the draws since its start, in
    // order.
    std::vector<std::string> draws;
};

// One triangle buffer per material.
boost::intrusive_ptr<lumoratest::DatabaseMeshDouble> meshOf(std::vector<MaterialPtr> materials) {
    boost::intrusive_ptr<lumoratest::DatabaseMeshDouble> mesh(new lumoratest::DatabaseMeshDouble());
    for (const MaterialPtr& material : materials) {
        // Buffers and materials are parallel lists: the entry at one index in the first belongs to
        // the same index in the second, so both must grow together.
        mesh->buffers.push_back(
            testsupport::writeTriangleMesh({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}})->getMeshBuffer(0));
        mesh->materials.push_back(material);
    }
    return mesh;
}

// Joins a scene manager to a recording driver and a recording registerer. Nodes made by add() and
// group() hang below the manager's root; registered() then shows the passes a node asks for, and a
// direct render() call leaves its trace in the driver's draws.
class LayeredNodesTest : public ::testing::Test {
protected:
    LayeredNodesTest() {
        twf::Globals::create(0, nullptr).setMainThread(pthread_self());
        // From here on the registrations of nodes under this manager end up in registerer.entries,
        // which registered() reads.
        manager->setRegisterer(&registerer);
    }

    // Builds a node of the wanted type with one triangle buffer per material and hangs it under
    // the parent, or under the manager's root when the parent is null.
    template <typename Node>
    boost::intrusive_ptr<Node> add(ISceneNode* parent, std::vector<MaterialPtr> materials) {
        boost::intrusive_ptr<Node> node(new Node(meshOf(std::move(materials)), nullptr, 0,
                                                 lumora::core::vector3df(), lumora::core::quaternion(),
                                                 lumora::core::vector3df(1, 1, 1)));
        (parent ? parent : manager->getRootSceneNode())->addChild(node);
        // The absolute transformation depends on the parent, so it is computed only after the node
        // has been added.
        node->updateAbsoluteTransformation();
        return node;
    }
    // A named node without a mesh. The shadow tests need it because a ShadowSceneNode goes by the
    // name of the node above it.
    boost::intrusive_ptr<scenetest::TestNode> group(const char* name, ISceneNode* parent = nullptr) {
        boost::intrusive_ptr<scenetest::TestNode> node(new scenetest::TestNode());
        node->setName(name);
        (parent ? parent : manager->getRootSceneNode())->addChild(node);
        return node;
    }
    // Gives the (pass, render data) pairs of one registration of this node. Earlier entries are
    // dropped first, so results of two calls never mix. The render data is the buffer's number
    // counted from one: two buffers on layer 3 give {3, 1} and {3, 2}, and render(2) draws the
    // second.
    Registrations registered(ISceneNode& node) {
        registerer.entries.clear();
        node.registerPart(0);
        Registrations seen;
        for (const auto& entry : registerer.entries)
            seen.emplace_back(entry.pass, reinterpret_cast<uintptr_t>(entry.renderData));
        return seen;
    }

    // Members are built in the order of declaration and destroyed in reverse, so the engine is up
    // before the driver and the manager are made and outlasts both.
    testsupport::EngineScope engine;
    boost::intrusive_ptr<DepthNotingDriver> driver{new DepthNotingDriver()};
    boost::intrusive_ptr<lumora::scene::CSceneManager> manager{
        new lumora::scene::CSceneManager(driver, nullptr, new scenetest::RecordingCuller())};
    testsupport::RecordingRegisterer registerer;
    MaterialPtr stone = testsupport::makeNamedMaterial("stone");
};

TEST_F(LayeredNodesTest, ALayeredMeshRegistersInItsLayerAndTheViewPassAsAsked) {
    auto node = add<LayeredMeshSceneNode>(nullptr, {stone, stone});
    EXPECT_EQ(node->GetRenderLayer(), 3);
    EXPECT_EQ(registered(*node), (Registrations{{3, 1}, {3, 2}})); // as the engine's mesh node
    // With this flag each buffer registers twice, in its layer and then in pass 8, before the next
    // buffer follows.
    node->setSubclassFlag(true);
    SetRenderLayerOfMeshes(*manager->getRootSceneNode(), 11);
    EXPECT_EQ(registered(*node), (Registrations{{11, 1}, {8, 1}, {11, 2}, {8, 2}}));
    // The entries are still those of the last registered() call, so the first one is {11, 1}.
    EXPECT_EQ(registerer.entries[0].layer, lumora::scene::INodeRegisterer::kNodeLayer);
}

// A mesh that answers that none of its buffers is to be drawn, and counts the questions.
class UndrawnMesh : public lumoratest::DatabaseMeshDouble {
public:
    uint32_t onPrepareBufferForRendering(uint32_t, lumora::video::IVideoDriver*, uint32_t) override {
        ++questions;
        return lumora::collada::EPBS_SOURCE;
    }
    // Counts calls, not buffers: one registration of a node with two buffers brings it to 2.
    int questions = 0;
};

TEST_F(LayeredNodesTest, AModularNodeRegistersEveryBufferInItsLayerOnlyAndDrawsUnbatched) {
    boost::intrusive_ptr<UndrawnMesh> mesh(new UndrawnMesh());
    // meshOf makes the base double, so its buffers and materials are handed to the mesh that
    // counts the questions.
    const boost::intrusive_ptr<lumoratest::DatabaseMeshDouble> buffers = meshOf({stone, stone});
    mesh->buffers = buffers->buffers;
    mesh->materials = buffers->materials;
    boost::intrusive_ptr<LayeredModularSkinnedMeshSceneNode> node(
        new LayeredModularSkinnedMeshSceneNode(mesh, nullptr, 0, lumora::core::vector3df(),
                                               lumora::core::quaternion(), lumora::core::vector3df(1, 1, 1)));
    manager->getRootSceneNode()->addChild(node);
    node->setSubclassFlag(true);
    EXPECT_EQ(node->GetRenderLayer(), 3);
    SetRenderLayerOfModularMeshes(*manager->getRootSceneNode(), 11);
    EXPECT_EQ(registered(*node), (Registrations{{11, 1}, {11, 2}})); // never the view pass
    EXPECT_EQ(mesh->questions, 2);                                   // asked, not obeyed

    // Batching is on before the first draw and off before the second. Neither log entry ends in
    // "batched", and the option has its former value after each draw, so the node restores what it
    // found instead of setting a fixed value.
    driver->setOption(lumora::video::EDO_BATCHING, true);
    node->render(1);
    EXPECT_TRUE(driver->isOptionOn(lumora::video::EDO_BATCHING));
    driver->setOption(lumora::video::EDO_BATCHING, false);
    // Back on layer 3 the same material is drawn with its depth test, unlike the draw on layer 11
    // before.
    node->SetRenderLayer(3);
    node->render(2);
    EXPECT_FALSE(driver->isOptionOn(lumora::video::EDO_BATCHING));
    EXPECT_EQ(driver->draws, (std::vector<std::string>{"stone no depth", "stone depth"}));
    EXPECT_TRUE(depthTestOf(*stone));
}

// A node that is layered and one of the type that is not, as another factory makes them.
class LayeredSkinnedDouble : public scenetest::TestNode, public RenderLayered {
public:
    // Reporting this type is what lets the skinned mesh setter and getter find the double.
    uint32_t getType() const override { return lumora::scene::ESNT_DATABASE_SKINNED_MESH; }
};

TEST_F(LayeredNodesTest, SettersChangeLayeredNodesOfTheirKindOnly) {
    auto layered = add<LayeredMeshSceneNode>(nullptr, {stone});
    // The plain node and the skinned one hang below the layered node, not directly below the root,
    // so the setters have to walk the whole tree to reach them.
    auto plain = add<CMeshSceneNode>(layered.get(), {stone});
    EXPECT_EQ(GetRenderLayerOfSkinnedMesh(*manager->getRootSceneNode()), 3); // none there
    boost::intrusive_ptr<LayeredSkinnedDouble> skinned(new LayeredSkinnedDouble());
    layered->addChild(skinned);

    SetRenderLayerOfSkinnedMeshes(*manager->getRootSceneNode(), 12);
    // Value 9 must show up nowhere: the layered mesh stays on 3 and the skinned double on 12.
    SetRenderLayerOfGeometries(*manager->getRootSceneNode(), 9);
    SetRenderLayerOfModularMeshes(*manager->getRootSceneNode(), 9);
    EXPECT_EQ(layered->GetRenderLayer(), 3);
    EXPECT_EQ(GetRenderLayerOfSkinnedMesh(*manager->getRootSceneNode()), 12);

    SetRenderLayerOfMeshes(*manager->getRootSceneNode(), 10);
    EXPECT_EQ(layered->GetRenderLayer(), 10);
    // The plain mesh node has no layer to set, so it still registers in pass 3 after the call with
    // 10.
    EXPECT_EQ(registered(*plain), (Registrations{{3, 1}}));
}

TEST_F(LayeredNodesTest, LayersAboveTenDrawWithoutDepthTestAndPutTheBitBackAsItWas) {
    const MaterialPtr flat = materialWithDepthTest("flat", false);
    auto node = add<LayeredMeshSceneNode>(nullptr, {stone, flat});
    // Layer 10 is the last one that keeps the depth test; 11 is the first that draws without it.
    node->SetRenderLayer(10);
    node->render(1);
    node->SetRenderLayer(11);
    // Cleared so that the value 1 at the end can only come from the draws that follow.
    stone->getEffectiveTechnique()->Passes[0].StateChanged = 0;
    node->render(1);
    node->render(2);
    node->SetRenderLayer(3);
    // On layer 3 the flat material is drawn with its own state, which has no depth test either.
    node->render(2);
    EXPECT_EQ(driver->draws,
              (std::vector<std::string>{"stone depth", "stone no depth", "flat no depth", "flat no depth"}));
    EXPECT_TRUE(depthTestOf(*stone));
    EXPECT_FALSE(depthTestOf(*flat)); // a renderer without depth test keeps it off
    EXPECT_EQ(stone->getEffectiveTechnique()->Passes[0].StateChanged, 1);
}

// The parent's name decides. Under "shadow_PIVOT" and "shadow" a node is a shadow and registers in
// pass 3; under "Shadow" or "pickup" it goes to pass 12, so case matters.
TEST_F(LayeredNodesTest, PickupMeshesDrawOverEverythingButTheirShadow) {
    auto model = group("pickup");
    auto pivot = group("shadow_PIVOT", model.get());
    auto blob = add<ShadowSceneNode>(pivot.get(), {stone});
    auto coin = add<ShadowSceneNode>(model.get(), {stone});
    auto misnamed = add<ShadowSceneNode>(group("Shadow", model.get()).get(), {stone});
    auto plainShadow = add<ShadowSceneNode>(group("shadow", model.get()).get(), {stone});
    coin->setName("shadow"); // its own name does not count
    // The flag gives a layered mesh node a second entry in pass 8; here the expected list stays at
    // {12, 1}.
    coin->setSubclassFlag(true);

    EXPECT_EQ(registered(*blob), (Registrations{{3, 1}}));
    EXPECT_EQ(registered(*coin), (Registrations{{12, 1}})); // never the view pass
    EXPECT_EQ(registered(*misnamed), (Registrations{{12, 1}}));
    EXPECT_EQ(registered(*plainShadow), (Registrations{{3, 1}}));
    EXPECT_TRUE(blob->IsShadow());
    EXPECT_FALSE(misnamed->IsShadow());

    blob->render(1);
    coin->render(1);
    EXPECT_EQ(driver->draws, (std::vector<std::string>{"stone depth", "stone no depth"}));
    EXPECT_TRUE(depthTestOf(*stone));

    // A shadow moved elsewhere stays one.
    model->addChild(blob);
    // The parent is now "pickup", the same as the coin's, yet the pass is still 3 and not 12.
    EXPECT_EQ(registered(*blob), (Registrations{{3, 1}}));
}

TEST_F(LayeredNodesTest, AShadowNodeWithoutMeshRegistersNothingAndDecidesNothing) {
    auto pivot = group("shadow");
    // The null first argument is the mesh. The parent's name alone would make this node a shadow,
    // but without a mesh IsShadow stays false.
    boost::intrusive_ptr<ShadowSceneNode> empty(
        new ShadowSceneNode(nullptr, nullptr, 0, lumora::core::vector3df(), lumora::core::quaternion(),
                            lumora::core::vector3df(1, 1, 1)));
    pivot->addChild(empty);
    EXPECT_TRUE(registered(*empty).empty());
    EXPECT_FALSE(empty->IsShadow());
}

TEST_F(LayeredNodesTest, TheUserPointerLivesWhileTheNodeHoldsIt) {
    auto node = group("pickup");
    int pickup = 0;
    boost::intrusive_ptr<NodeUserPointer> user(new NodeUserPointer());
    EXPECT_EQ(user->GetPointer(), nullptr);
    user->SetPointer(&pickup);
    node->setUserData(user);
    // A raw pointer takes no reference. After the reset the node's reference is the only one left,
    // hence the count of 1.
    NodeUserPointer* held = user.get();
    user.reset();
    EXPECT_EQ(static_cast<NodeUserPointer*>(node->getUserData())->GetPointer(), &pickup);
    EXPECT_EQ(held->getReferenceCount(), 1);
}

} // namespace
