/*
 * Checks what the default factory makes of database records: buffer settings, technique choices,
 * lights, scene nodes, vertex attribute maps, animation sets and level-of-detail selectors. The
 * tests share the factory returned by getDefault and mostly hand it a database built from a bdae
 * source, whose records they pick by position. Some sources carry counts far beyond their data, or
 * counts whose byte size wraps in 32 bits, and the factory has to refuse them. A second fixture
 * repeats the attribute map request with a different driver.
 */
#include "EffectFixture.h"
#include "lumora/animation/AnimationSet.h"
#include "lumora/collada/EffectRecords.h"
#include "lumora/collada/MeshSceneNode.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/scene/LightSceneNode.h"
#include "lumora/scene/SceneNodeTypes.h"

namespace {

using namespace lumora;
using namespace lumora::collada;

class ColladaFactoryTest : public lumoratest::EffectTest {
protected:
    // A reference to the shared default instance, not a fresh object for each test, so changes
    // made to it would carry over into later tests.
    CColladaFactory& factory_ = CColladaFactory::getDefault();
};

// Every query runs on an empty database and a null record, so the answers are fixed defaults that
// don't depend on any content.
TEST_F(ColladaFactoryTest, BufferSettingsPoliciesAndFlagsHaveTheirDefaults) {
    const CColladaDatabase database;
    const SResRecord none;
    // Vertex and index buffers are expected to share the same defaults, so one loop covers both;
    // the loop below does the same for three policies.
    for (const scene::SBufferSettings& settings : {factory_.getVertexBufferSettings(database, none),
                                                   factory_.getIndexBufferSettings(database, none)}) {
        EXPECT_EQ(settings.usage, video::EBU_NONE);
        EXPECT_FALSE(settings.bind);
        EXPECT_EQ(settings.bindArgument, 6u);
    }
    for (const SBufferPolicy& policy : {factory_.getGeometryBufferPolicy(database, none),
                                        factory_.getModularSkinBufferPolicy(database, none),
                                        factory_.getParticleBufferPolicy(database, none)}) {
        EXPECT_EQ(policy.usage, 2u);
        EXPECT_EQ(policy.secondUsage, 2u);
        EXPECT_FALSE(policy.flag);
    }
    EXPECT_EQ(factory_.getGeometryBufferFlag(database, none), 1);
    EXPECT_EQ(factory_.getModularSkinBufferFlag(database, none), 1);
    EXPECT_EQ(factory_.getParticleBufferFlag(database, none), 1);
    EXPECT_TRUE(factory_.isMeshBufferShared(database, none));
    EXPECT_TRUE(factory_.isExternalSceneAnimated());
    EXPECT_EQ(factory_.reservedHook2() + factory_.reservedHook12() + factory_.reservedHook26() +
                  factory_.reservedHook27(),
              0);
    // The effect's id alone is the renderer name; the file name passed beside it does not enter
    // into the result.
    EXPECT_EQ(factory_.getMaterialRendererName(database, "fx", "other.bdae"), "fx");
}

// The index is the position of the quality called LowEnd, and 0 when there is none, including when
// the list is empty.
TEST_F(ColladaFactoryTest, TheLowEndTechniqueIsChosenByName) {
    struct Case {
        std::vector<std::string> qualities;
        uint32_t index;
    };
    // The last case holds two near misses: a different letter case and a longer name with the same
    // beginning. The expected index 2 shows that the whole name must match exactly.
    const Case cases[] = {
        {{"HighEnd", "LowEnd"}, 1}, {{"HighEnd"}, 0}, {{}, 0}, {{"lowend", "LowEnd2", "LowEnd"}, 2}};
    bdae::SDatabaseSource source;
    for (const Case& c : cases) {
        bdae::SEffectSource effect;
        // The list size before the push serves as a counter, giving the ids fx0 to fx3 in the
        // order of the cases.
        effect.id = "fx" + std::to_string(source.effects.size());
        effect.profiles[bdae::EPS_FIXED].hasMap = true;
        effect.profiles[bdae::EPS_FIXED].map.qualities = c.qualities;
        source.effects.push_back(effect);
    }
    const CColladaDatabase database = load(source);
    const SResList effects = database.getRoot().getEffects();
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const SResRecord profile = effects[static_cast<int32_t>(i)].at(dbrecord::kEffectFixedProfile);
        // The quality names are read as a list of 4-byte entries inside the effect's fixed
        // profile.
        EXPECT_EQ(factory_.getTechniqueIndex(database, effects[static_cast<int32_t>(i)],
                                             SResList::of(profile, dbrecord::kProfileMapNames, 4)),
                  cases[i].index)
            << i;
    }
}

// Two things come out of a selection: an array of technique names, which the caller has to
// release, and a record pointing at the row of the chosen quality.
TEST_F(ColladaFactoryTest, TheSelectionCopiesTheFirstRowAndPointsAtTheChosenRow) {
    bdae::SDatabaseSource source;
    bdae::SEffectSource mapped;
    mapped.id = "mapped";
    bdae::STechniqueMapSource& map = mapped.profiles[bdae::EPS_FIXED].map;
    mapped.profiles[bdae::EPS_FIXED].hasMap = true;
    map.qualities = {"HighEnd", "LowEnd"};
    map.names = {"Main", "Shadow", "Glow"};
    // One row for each quality and one byte for each name. LowEnd is quality 1, so its row is 3,
    // 4, 5.
    map.rows = {{0, 1, 2}, {3, 4, 5}};
    bdae::SEffectSource plain;
    plain.id = "plain";
    // The copy has to be taken after the map is filled, since the reference above writes into
    // mapped and not into its copies.
    bdae::SEffectSource wrapping = mapped; // 4 x the row length wraps to 4 in 32 bits
    wrapping.id = "wrapping";
    wrapping.profiles[bdae::EPS_FIXED].map.rowLength = 0x40000001;
    source.effects = {mapped, plain, wrapping};
    const CColladaDatabase database = load(source);
    const SResList effects = database.getRoot().getEffects();
    STechniqueSelection selection;
    factory_.getTechniqueSelection(database, effects[0], effects[0].at(dbrecord::kEffectFixedProfile),
                                   selection);
    ASSERT_EQ(selection.count, 3u);
    EXPECT_STREQ(selection.names[0], "Main");
    EXPECT_STREQ(selection.names[2], "Glow");
    // Row 1 was picked, so its first byte is 3; the row of HighEnd would give 0.
    EXPECT_EQ(selection.row.u8(0), 3);
    EXPECT_EQ(selection.row.u8(2), 5);
    ASSERT_NE(selection.release, nullptr);
    // The names array comes with its own release function, and the caller passes the array back to
    // it once the names are no longer needed.
    selection.release(selection.names);
    // Stays at its initial values when the profile has no map. That also makes it fit for the next
    // call, which must leave it empty as well.
    STechniqueSelection untouched;
    factory_.getTechniqueSelection(database, effects[1], effects[1].at(dbrecord::kEffectFixedProfile),
                                   untouched);
    EXPECT_EQ(untouched.count, 0u);
    EXPECT_EQ(untouched.names, nullptr);
    // With a row length of 0x40000001 a size computed in 32 bits comes to just 4 bytes and would
    // seem to fit, so the count has to be judged without that wrap.
    factory_.getTechniqueSelection(database, effects[2], effects[2].at(dbrecord::kEffectFixedProfile),
                                   untouched);
    EXPECT_EQ(untouched.count, 0u);
}

// One record of each kind, 0 to 3, is turned into a light node. The nodes keep the order of the
// records, so index 2 is the point light throughout.
TEST_F(ColladaFactoryTest, LightRecordsBecomeEngineLights) {
    bdae::SDatabaseSource source;
    bdae::SLightSource ambient;
    ambient.id = "ambient";
    ambient.kind = 0;
    ambient.color = {255, 128, 0, 255};
    bdae::SLightSource directional;
    directional.id = "directional";
    directional.kind = 1;
    directional.color = {0, 255, 0, 255};
    bdae::SLightSource point;
    point.id = "point";
    point.kind = 2;
    // For a point light the first extra value is expected to come back as the radius.
    point.firstExtra = 12.0f;
    point.attenuation = {1.0f, 0.5f, 0.25f};
    point.shadows = true;
    bdae::SLightSource spot;
    spot.id = "spot";
    spot.kind = 3;
    spot.innerCone = 10.0f;
    spot.outerCone = 30.0f;
    spot.falloff = 4.0f;
    source.lights = {ambient, directional, point, spot};
    const CColladaDatabase database = load(source);
    const SResList lights = database.getRoot().getLights();
    std::vector<boost::intrusive_ptr<scene::CLightSceneNode>> nodes;
    for (int32_t i = 0; i < lights.size(); ++i) {
        boost::intrusive_ptr<scene::ISceneNode> node = factory_.createLightSceneNode(database, lights[i]);
        ASSERT_NE(node, nullptr);
        // The type is compared before the cast below, which does no check of its own at run time.
        EXPECT_EQ(node->getType(), scene::ESNT_LIGHT);
        nodes.push_back(static_cast<scene::CLightSceneNode*>(node.get()));
    }
    const video::CLight& a = nodes[0]->getLightData();
    EXPECT_EQ(a.Type, video::ELK_AMBIENT);
    EXPECT_FLOAT_EQ(a.AmbientColor.r, 1.0f);
    // Colour bytes are divided by 255, so 255 becomes 1.0 and 128 about 0.502.
    EXPECT_FLOAT_EQ(a.AmbientColor.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(a.AmbientColor.b, 0.0f);
    EXPECT_FLOAT_EQ(a.AmbientColor.a, 1.0f);
    // The colour of an ambient light goes into the ambient slot alone. The other slots must be
    // zero, alpha included, or the light would add more than its ambient share.
    EXPECT_FLOAT_EQ(a.DiffuseColor.r, 0.0f);
    EXPECT_FLOAT_EQ(a.DiffuseColor.a, 0.0f);
    EXPECT_FLOAT_EQ(a.SpecularColor.g, 0.0f);
    EXPECT_EQ(nodes[1]->getLightData().Type, video::ELK_DIRECTIONAL);
    EXPECT_FLOAT_EQ(nodes[1]->getLightData().DiffuseColor.g, 1.0f);
    EXPECT_FLOAT_EQ(nodes[1]->getLightData().DiffuseColor.r, 0.0f);
    const video::CLight& p = nodes[2]->getLightData();
    EXPECT_EQ(p.Type, video::ELK_POINT);
    EXPECT_FLOAT_EQ(p.Radius, 12.0f);
    EXPECT_FLOAT_EQ(p.Attenuation.Y, 0.5f);
    EXPECT_FLOAT_EQ(p.Attenuation.Z, 0.25f);
    EXPECT_TRUE(p.Flags & video::CLight::ELF_CASTS_SHADOWS);
    video::CLight& s = nodes[3]->getLightData();
    EXPECT_EQ(s.Type, video::ELK_SPOT);
    // The cone angles arrive with the same numbers as in the record, without a conversion of
    // units.
    EXPECT_FLOAT_EQ(s.InnerConeAngle, 10.0f);
    EXPECT_FLOAT_EQ(s.OuterConeAngle, 30.0f);
    EXPECT_FLOAT_EQ(s.falloff(), 4.0f);
    EXPECT_FALSE(s.Flags & video::CLight::ELF_CASTS_SHADOWS);
    // A null record gives no node at all, in contrast to createMeshSceneNode, which accepts one.
    EXPECT_EQ(factory_.createLightSceneNode(database, SResRecord()), nullptr);
}

// A mesh of one buffer.
class OneBufferMesh : public IMesh {
public:
    // The buffer gets one vertex stream record, which is what the attribute map test later expects
    // the position to feed from.
    OneBufferMesh()
        : buffer_(new scene::CMeshBuffer(video::CVertexStreams::create(1), video::CPrimitiveStream())) {}
    boost::intrusive_ptr<scene::IMesh> clone() const override { return nullptr; }
    uint32_t getMeshBufferCount() const override { return 1; }
    // Any index but 0 gives null, matching the count of one.
    boost::intrusive_ptr<scene::CMeshBuffer> getMeshBuffer(uint32_t i) const override {
        return i == 0 ? buffer_ : nullptr;
    }
    // Without a material of its own the mesh can't supply one, so tests pass the material to the
    // factory separately.
    boost::intrusive_ptr<video::CMaterial> getMaterial(uint32_t) const override { return nullptr; }
    boost::intrusive_ptr<video::CMaterialVertexAttributeMap>
    getMaterialVertexAttributeMap(uint32_t) const override {
        return nullptr;
    }
    void setMaterial(uint32_t, const boost::intrusive_ptr<video::CMaterial>&,
                     const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>&) override {}
    const core::aabbox3df& getBoundingBox() const override { return box_; }
    void setBoundingBox(const core::aabbox3df& box) override { box_ = box; }

private:
    boost::intrusive_ptr<scene::CMeshBuffer> buffer_;
    core::aabbox3df box_;
};

// Uses an empty database, so the nodes must come out usable with no record behind them.
TEST_F(ColladaFactoryTest, NodesOfTheEngineAreBuilt) {
    const CColladaDatabase database;
    const boost::intrusive_ptr<CRootSceneNode> root = factory_.createRootSceneNode(database);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getType(), scene::ESNT_DATABASE_ROOT);
    // A controller that builds no mesh still shows as a mesh node, without a mesh.
    const boost::intrusive_ptr<scene::ISceneNode> empty =
        factory_.createMeshSceneNode(database, nullptr, SResRecord());
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(static_cast<CMeshSceneNode&>(*empty).getMesh());
    const boost::intrusive_ptr<scene::ISceneNode> node =
        factory_.createMeshSceneNode(database, new OneBufferMesh(), SResRecord());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getType(), scene::ESNT_DATABASE_MESH);
    // With a null record the scale is one on each axis and not zero, which would collapse the mesh
    // to a point.
    EXPECT_EQ(node->getScale(), core::vector3df(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(factory_.createAnimator(database, nullptr, 5), nullptr);
}

// The cache key is the binding record. The last argument forces a new map, bypassing the cached
// one without replacing it.
TEST_F(ColladaFactoryTest, AttributeMapsAreCachedInTheBindingUnlessForced) {
    bdae::SDatabaseSource source;
    source.materials.resize(2);
    const CColladaDatabase database = load(source);
    const SResList bindings = database.getRoot().getMaterials();
    const boost::intrusive_ptr<video::CMaterial> material =
        driver_.getMaterialRendererManager().createDefaultMaterial(driver_, video::EDR_UNLIT_TEXTURED_ON_FAR,
                                                                   false);
    ASSERT_NE(material, nullptr);
    boost::intrusive_ptr<OneBufferMesh> mesh(new OneBufferMesh());
    const auto first =
        factory_.createVertexAttributeMap(database, bindings[0], mesh.get(), material, 0, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getRenderer(), material->getRenderer());
    // Built from the mesh buffer's streams: the position feeds from their first record.
    ASSERT_NE(first->get(0, 0), nullptr);
    EXPECT_EQ((*first->get(0, 0))[video::EVA_POSITION], 0);
    // The same binding and material give the very same object, not merely an equal one.
    EXPECT_EQ(factory_.createVertexAttributeMap(database, bindings[0], mesh.get(), material, 0, false),
              first);
    const auto forced =
        factory_.createVertexAttributeMap(database, bindings[0], mesh.get(), material, 0, true);
    ASSERT_NE(forced, nullptr);
    EXPECT_NE(forced, first);
    // Asking again without force still returns the first map, so the forced one was never stored.
    EXPECT_EQ(factory_.createVertexAttributeMap(database, bindings[0], mesh.get(), material, 0, false),
              first);
    // Another binding has its own cache slot, even though mesh and material are the same.
    EXPECT_NE(factory_.createVertexAttributeMap(database, bindings[1], mesh.get(), material, 0, false),
              first);
}

// The library is not expected to load. The name in the error message reveals which path the
// factory built from the model's own name.
TEST_F(ColladaFactoryTest, AnimationLibrariesOfAFileWithoutFolderGoByTheirBareNames) {
    for (const char* name : {"model.bdae", "models\\model.bdae"}) {
        bdae::SDatabaseSource source;
        source.animationSets = {"set"};
        source.animationSetLibraries = {{"walk.bdae"}};
        const CColladaDatabase database(lumoratest::loadImageInMemory(bdae::databaseImage(source), name));
        // Clears the messages of the previous pass, so an old error can't satisfy the check for
        // the current name.
        logger_->entries.clear();
        factory_.createAnimationSet(database, database.getRoot().getAnimationSets()[0]);
        // model.bdae has 10 characters, and cutting them off leaves the folder part. The first
        // name leaves nothing and gives walk.bdae, while the second leaves models and its
        // backslash, 7 characters, in front of it.
        const std::string expected = std::string(name).substr(0, std::string(name).size() - 10) + "walk.bdae";
        EXPECT_TRUE(logged(ELL_ERROR, "Unable to add url: " + expected + "\n")) << name;
    }
}

// The selector field picks the kind, and the number of levels is one more than the number of
// thresholds. Unknown kinds and level counts that the data can't back give null.
TEST_F(ColladaFactoryTest, LevelOfDetailSelectorsOfBothKinds) {
    bdae::SDatabaseSource source;
    bdae::SControllerSource distance;
    distance.kind = dbrecord::ECK_LOD_SELECTOR;
    distance.id = "near";
    distance.thresholds = {10.0f, 50.0f};
    distance.hysteresis = {1.0f, 2.0f};
    // The variants are copies of the distance selector, so each differs from a working one just in
    // what is changed after the copy.
    bdae::SControllerSource area = distance;
    area.id = "area";
    area.selector = 1;
    bdae::SControllerSource single = distance;
    single.id = "single";
    // Without thresholds there is nothing to switch between, and the selector is still built, with
    // a single level.
    single.thresholds.clear();
    single.hysteresis.clear();
    bdae::SControllerSource odd = distance;
    odd.id = "odd";
    odd.selector = 2;
    bdae::SControllerSource overlong = distance;
    overlong.id = "overlong";
    // The record claims 100000 levels but carries two thresholds. Trusting the count would mean
    // reading far past them.
    overlong.levelCount = 100000;
    bdae::SControllerSource wrapping = distance; // 4 x (levels - 1) wraps to 0 in 32 bits
    wrapping.id = "wrapping";
    wrapping.levelCount = 0x40000001;
    source.controllers = {distance, area, single, odd, overlong, wrapping};
    const CColladaDatabase database = load(source);
    const SResList controllers = database.getRoot().getControllers();
    const auto near = factory_.createLODSelector(database, controllers[0], nullptr);
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(near->getType(), scene::ELODS_DISTANCE);
    // Two thresholds, 10 and 50, divide the range into three levels.
    EXPECT_EQ(near->getLevelCount(), 3u);
    const auto projected = factory_.createLODSelector(database, controllers[1], nullptr);
    ASSERT_NE(projected, nullptr);
    EXPECT_EQ(projected->getType(), scene::ELODS_PROJECTED_AREA);
    const auto one = factory_.createLODSelector(database, controllers[2], nullptr);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->getLevelCount(), 1u);
    EXPECT_EQ(factory_.createLODSelector(database, controllers[3], nullptr), nullptr);
    EXPECT_EQ(factory_.createLODSelector(database, controllers[4], nullptr), nullptr);
    // A byte size that wraps to 0 would pass a plain bounds check, so the level count itself must
    // lead to the refusal.
    EXPECT_EQ(factory_.createLODSelector(database, controllers[5], nullptr), nullptr);
}

class NullDriverFactoryTest : public lumoratest::EffectTest {
protected:
    // Passing 0 to the base fixture is the difference from ColladaFactoryTest, which uses the
    // base's default.
    NullDriverFactoryTest() : EffectTest(0) {}
};

// Makes the same unforced request that yields a map in the caching test, with a binding, a mesh
// and a material. Under this driver the result must be null, so callers can't take a map for
// granted.
TEST_F(NullDriverFactoryTest, ADriverOfNoFamilyGetsNoAttributeMap) {
    bdae::SDatabaseSource source;
    source.materials.resize(1);
    const CColladaDatabase database = load(source);
    const boost::intrusive_ptr<video::CMaterial> material =
        driver_.getMaterialRendererManager().createDefaultMaterial(driver_, video::EDR_UNLIT_TEXTURED_ON_FAR,
                                                                   false);
    boost::intrusive_ptr<OneBufferMesh> mesh(new OneBufferMesh());
    EXPECT_EQ(CColladaFactory::getDefault().createVertexAttributeMap(
                  database, database.getRoot().getMaterials()[0], mesh.get(), material, 0, false),
              nullptr);
}

} // namespace
