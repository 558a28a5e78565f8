/*
 * Checks how a battlefield is read from its enciphered info XML and how its effects and static
 * decors are then hung into a scene. The first tests feed text or damaged bytes through an
 * in-memory file source and compare what the template holds. The next ones give an instance
 * recording services, so that parentage, positions and the order of effect calls can be inspected
 * without model files. The last ones use the services built from the registry over model files the
 * test has written. In both placing groups the order is the same: load the template, build the
 * instance, set its scene node, then refresh.
 */
#include "FxManagerOf.h"
#include "support/EncipheredFiles.h"

#include "bdae/DatabaseWriter.h"
#include "core/xml/XmlDocumentCache.h"
#include "engine/scene/ColladaSceneLoader.h"
#include "game/data/FxInstanceManager.h"
#include "game/data/FxManager.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/TemplateManagers.h"
#include "game/data/battlefield/BattlefieldInstance.h"
#include "game/data/battlefield/BattlefieldTemplate.h"
#include "game/data/templates/FxTemplate.h"
#include "game/data/templates/StaticDecorTemplate.h"
#include "lumora/ModelFileFixture.h"
#include "lumora/collada/InstanceRecords.h"
#include "lumora/collada/RootSceneNode.h"

#include "lumora/scene/EmptySceneNode.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using lumora::core::vector3df;
using lumora::scene::ISceneNode;
using lumora::video::SColorf;
using NodePtr = boost::intrusive_ptr<ISceneNode>;

// The tests put the info text under this key and load the template from it, so both sides have to
// use the same string.
constexpr char kInfoPath[] = "3D/battlefields/beach/info.xml";

// Compares channel by channel with a small float tolerance, because values such as 0.1 pass
// through text parsing. The checks are not fatal, so one call can report several wrong channels.
void ExpectColor(const SColorf& actual, const SColorf& expected) {
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

// Routes XML reading to an in-memory set of files for the length of one test. The source and the
// document cache are shared beyond the fixture, so whatever SetUp installs has to be undone in
// TearDown.
class BattlefieldTemplateTest : public ::testing::Test {
protected:
    void SetUp() override { SetXmlFileSource(&files_); }
    // Without this, a later test using the same info path could be handed the document parsed
    // here, and the file source would still point into a fixture that is being destroyed.
    void TearDown() override {
        ClearXmlDocumentCache();
        SetXmlFileSource(nullptr);
    }
    // Puts the text under the info path and loads a fresh "beach" template from it. A second load
    // in one test would need the cache cleared in between, as the loop over the damaged files
    // does, since the path stays the same.
    std::shared_ptr<BattlefieldTemplate> load(const std::string& text) {
        files_.Put(kInfoPath, text);
        std::shared_ptr<BattlefieldTemplate> battlefield = BattlefieldTemplate::Create("beach");
        battlefield->Load(kInfoPath);
        return battlefield;
    }

    // Installed by address, so it has to live until TearDown has unset the source.
    gametest::EncipheredFiles files_;
};

// Pins the defaults of a file that has a description and nothing else. The two light colours start
// with alpha 1, the two fog colours with alpha 0.
TEST_F(BattlefieldTemplateTest, WithoutLightAndFogTheLightStandsAtTheOriginWithOpaqueBlackAndNoFog) {
    const auto battlefield =
        load(R"(<battlefield><description guid="b1" name="beach" type="battlefield"/></battlefield>)");
    // The file names no model, so this path comes from the defaults: the name "beach" appears both
    // as the folder and as the file.
    EXPECT_EQ(battlefield->GetModelPath(), "3D/battlefields/beach/beach.bdae");
    EXPECT_EQ(battlefield->GetLightPosition(), vector3df(0.0f, 0.0f, 0.0f));
    ExpectColor(battlefield->GetAmbientColor(), SColorf(0.0f, 0.0f, 0.0f, 1.0f));
    ExpectColor(battlefield->GetDiffuseColor(), SColorf(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(battlefield->GetFogStart(), 0.0f);
    EXPECT_EQ(battlefield->GetFogEnd(), 0.0f);
    ExpectColor(battlefield->GetFogColor(), SColorf(0.0f, 0.0f, 0.0f, 0.0f));
    ExpectColor(battlefield->GetFogTweak(), SColorf(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(battlefield->GetEffects().empty());
    EXPECT_TRUE(battlefield->GetStaticDecors().empty());
    // An instance made without placement data still reports the template's name as its type.
    EXPECT_EQ(battlefield->CreateEmpty()->GetType(), "beach");
}

// Fills each section with values that differ from the defaults, so a field that is not read, or is
// read into its neighbour, shows up in a comparison.
TEST_F(BattlefieldTemplateTest, ReadsPlacementsLightAndFog) {
    const auto battlefield = load(R"(<battlefield>
        <description guid="b1" name="beach" type="battlefield"/>
        <effects><fx guid="waves" node="shore" x="1" y="2" z="3"/><fx guid="mist"/></effects>
        <staticDecors><staticDecor guid="rock" node="cliff" x="-4"/></staticDecors>
        <light><position x="10" y="20.5" z="-3"/><ambient r="0.25" g="0.5" b="0.75" a="0.1"/>
               <diffuse r="1" g="0.5" b="0"/></light>
        <fog><distance start="15" end="80"/><color r="0.1" g="0.2" b="0.3" a="0.4"/>
             <tweak r="1" g="2" b="3" a="4"/></fog>
    </battlefield>)");
    ASSERT_EQ(battlefield->GetEffects().size(), 2u);
    EXPECT_EQ(battlefield->GetEffects()[0].templateName, "waves");
    EXPECT_EQ(battlefield->GetEffects()[0].nodeName, "shore");
    // The attributes x, y and z map to the vector in that order; three different numbers would
    // expose a swap.
    EXPECT_EQ(battlefield->GetEffects()[0].position, vector3df(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(battlefield->GetEffects()[1].templateName, "mist");
    ASSERT_EQ(battlefield->GetStaticDecors().size(), 1u);
    EXPECT_EQ(battlefield->GetStaticDecors()[0].nodeName, "cliff");
    // The decor gives just x="-4", so y and z have to come out as 0.
    EXPECT_EQ(battlefield->GetStaticDecors()[0].position, vector3df(-4.0f, 0.0f, 0.0f));
    EXPECT_EQ(battlefield->GetLightPosition(), vector3df(10.0f, 20.5f, -3.0f));
    ExpectColor(battlefield->GetAmbientColor(),
                SColorf(0.25f, 0.5f, 0.75f, 1.0f)); // the file's alpha is not read
    // The diffuse element has no alpha at all and still ends up with 1, the same result as for
    // ambient, where one is written.
    ExpectColor(battlefield->GetDiffuseColor(), SColorf(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(battlefield->GetFogStart(), 15.0f);
    EXPECT_FLOAT_EQ(battlefield->GetFogEnd(), 80.0f);
    // Unlike the light colours, the fog colours do take their alpha from the file, here 0.4 and 4.
    // The tweak values also show that channels above 1 are not clamped.
    ExpectColor(battlefield->GetFogColor(), SColorf(0.1f, 0.2f, 0.3f, 0.4f));
    ExpectColor(battlefield->GetFogTweak(), SColorf(1.0f, 2.0f, 3.0f, 4.0f));
}

// A section that is present but incomplete behaves like a missing one for the parts it leaves out:
// position without y, light without ambient, fog without distance, and a tweak without attributes.
TEST_F(BattlefieldTemplateTest, MissingPartsOfLightAndFogKeepTheirDefaults) {
    const auto battlefield = load(R"(<battlefield>
        <light><position x="5" z="7"/><diffuse r="0.5" g="0.5" b="0.5"/></light>
        <fog><color r="0.5" g="0.5" b="0.5"/><tweak/></fog>
    </battlefield>)");
    EXPECT_EQ(battlefield->GetLightPosition(), vector3df(5.0f, 0.0f, 7.0f));
    ExpectColor(battlefield->GetAmbientColor(), SColorf(0.0f, 0.0f, 0.0f, 1.0f));
    ExpectColor(battlefield->GetDiffuseColor(), SColorf(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(battlefield->GetFogStart(), 0.0f);
    // The colour is given without alpha, so the fog default of 0 remains, whereas the diffuse
    // colour above keeps 1.
    ExpectColor(battlefield->GetFogColor(), SColorf(0.5f, 0.5f, 0.5f, 0.0f));
    ExpectColor(battlefield->GetFogTweak(), SColorf(0.0f, 0.0f, 0.0f, 0.0f));
}

// Runs ReadInfo directly, because its result tells whether the document could be read. Unreadable
// input must return false and leave the template at its defaults.
TEST_F(BattlefieldTemplateTest, DamagedFilesGiveAnErrorAndKeepTheDefaults) {
    // The numbers 1 to 5 are all different from the default 0, so a value that slipped through
    // from a rejected file would be noticed.
    const std::string whole = R"(<battlefield><light><position x="1" y="2" z="3"/></light>)"
                              R"(<fog><distance start="4" end="5"/></fog></battlefield>)";
    const std::vector<uint8_t> enciphered = EncipherText(whole, DataFileKey());
    // When readable is false, the loop also expects ReadInfo to fail and the light position and
    // fog end to be at their defaults. When it is true, the loop checks the ambient colour alone.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool readable;
    };
    // A run of 100000 opening brackets, meant to be refused by the reader rather than followed
    // level by level down the call stack.
    const std::string deep = std::string(100000, '<') + "a>";
    // The first cut keeps 3 bytes and so fails before any text is reached. The second keeps half
    // of the enciphered bytes, which still decipher to a beginning of the document. The plain text
    // is passed without enciphering and has to be refused.
    const Case cases[] = {
        {"empty", {}, false},
        {"cut inside the header", {enciphered.begin(), enciphered.begin() + 3}, false},
        {"cut inside the text", {enciphered.begin(), enciphered.begin() + long(enciphered.size() / 2)}, true},
        {"not enciphered", {whole.begin(), whole.end()}, false},
        {"nested too deeply", EncipherText(deep, DataFileKey()), false},
        {"numbers out of range",
         EncipherText(R"(<b><light><position x="1e999" y="nan" z="-"/></light></b>)", DataFileKey()), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one path, so without this a later case could be answered with the
        // document cached for an earlier one.
        ClearXmlDocumentCache();
        // Stores the bytes exactly as given, which Put with its text argument could not do for cut
        // or plain data.
        files_.files[kInfoPath] = c.bytes;
        std::shared_ptr<BattlefieldTemplate> battlefield = BattlefieldTemplate::Create("beach");
        const bool read = battlefield->ReadInfo(kInfoPath);
        if (!c.readable) {
            EXPECT_FALSE(read);
            EXPECT_EQ(battlefield->GetLightPosition(), vector3df(0.0f, 0.0f, 0.0f));
            EXPECT_EQ(battlefield->GetFogEnd(), 0.0f);
        }
        // None of the texts has an ambient element, so the default is expected for readable and
        // unreadable cases alike.
        ExpectColor(battlefield->GetAmbientColor(), SColorf(0.0f, 0.0f, 0.0f, 1.0f));
    }
    // Nothing was put under this path, so a file that does not exist has to be reported the same
    // way as a damaged one.
    EXPECT_FALSE(BattlefieldTemplate::Create("beach")->ReadInfo("3D/battlefields/missing/info.xml"));
}

// A node of the given name with the given children.
NodePtr namedNode(const char* name, const vector3df& position, std::vector<NodePtr> children = {}) {
    NodePtr node(new lumora::scene::CEmptySceneNode(0));
    node->setName(name);
    node->setPosition(position);
    // The caller keeps its own pointers to the children, so a test can build a deep tree and later
    // compare parents with the very node it passed in.
    for (const NodePtr& child : children)
        node->addChild(child);
    return node;
}

// Decor templates by name and their effect lists; models are empty nodes named after their path.
class BattlefieldInstanceTest : public BattlefieldTemplateTest {
protected:
    // One call of attachEffects. The node is stored as a plain pointer, since the tests compare
    // its identity and do not use it as an owner.
    struct Attached {
        const ISceneNode* node;
        std::vector<std::string> names;
    };

    // Builds services that answer from the fixture's maps and record what is asked of them. The
    // lambdas capture this, so an instance holding them must not be used after the fixture is
    // gone.
    BattlefieldServices services() {
        BattlefieldServices services;
        services.findDecor = [this](const std::string& name) -> std::shared_ptr<EntityTemplate> {
            const auto found = decors_.find(name);
            return found == decors_.end() ? nullptr : found->second;
        };
        services.loadScene = [this](const std::string& path) -> NodePtr {
            // Returns before the entry in loaded_ is made, so loaded_ lists the models that did
            // load and not the attempts.
            if (path.find("broken") != std::string::npos) return nullptr;
            NodePtr node = namedNode(path.c_str(), vector3df(0.0f, 0.0f, 0.0f));
            loaded_[path] = node;
            return node;
        };
        // Effects are looked up by the address of the template, not by its name. Null stands for a
        // decor without effects.
        services.decorEffects = [this](const EntityTemplate& decor) -> const std::vector<Placement>* {
            const auto found = decorEffects_.find(&decor);
            return found == decorEffects_.end() ? nullptr : &found->second;
        };
        services.attachEffects = [this](ISceneNode& node, const std::vector<Placement>& effects) {
            Attached record{&node, {}};
            for (const Placement& effect : effects)
                record.names.push_back(effect.templateName);
            attached_.push_back(record);
        };
        return services;
    }
    // Gives the decor a model path derived from its name, "rock" becoming
    // "3D/staticDecors/rock.bdae". An empty effect list is not entered, which makes decorEffects
    // return null for it.
    void addDecor(const char* name, std::vector<Placement> effects = {}) {
        auto decor = std::make_shared<EntityTemplate>(name);
        decor->SetModelPath(std::string("3D/staticDecors/") + name + ".bdae");
        if (!effects.empty()) decorEffects_[decor.get()] = std::move(effects);
        decors_[name] = decor;
    }

    std::map<std::string, std::shared_ptr<EntityTemplate>> decors_;
    // The keys are bare addresses. They stay valid because decors_ owns the same templates.
    std::map<const EntityTemplate*, std::vector<Placement>> decorEffects_;
    // Holds the loaded nodes by path, so a test can examine them even if the instance attached
    // them nowhere.
    std::map<std::string, NodePtr> loaded_;
    std::vector<Attached> attached_;
};

// Covers five placements: a decor with a matching node, one without a node name, one without a
// template, one whose node name matches nothing, and one whose model fails to load.
TEST_F(BattlefieldInstanceTest, DecorsHangUnderTheirNamedNodesWithTheirEffects) {
    addDecor("rock", {Placement{"sparkle", "", vector3df(0.0f, 1.0f, 0.0f)}});
    addDecor("tree");
    addDecor("bush");
    addDecor("wreck"); // its model does not load
    const auto battlefield = load(R"(<battlefield>
        <effects><fx guid="waves"/></effects>
        <staticDecors>
          <staticDecor guid="rock" node="cliff" x="1" y="2" z="3"/>
          <staticDecor guid="tree" x="4"/>
          <staticDecor guid="ghost" x="5"/>
          <staticDecor guid="bush" node="nowhere" z="6"/>
          <staticDecor guid="wreck" node="cliff"/>
        </staticDecors></battlefield>)");
    // Changed before the instance is created, so the path containing "broken" is the one in force
    // when the decors are placed.
    decors_["wreck"]->SetModelPath("3D/staticDecors/broken.bdae");

    const NodePtr cliff = namedNode("cliff", vector3df(10.0f, 0.0f, 0.0f));
    // The cliff sits two levels below the model, so finding it takes a search through the whole
    // tree and not just the direct children.
    const NodePtr model = namedNode("beach", {}, {namedNode("ground", {}, {cliff})});
    lumora::core::matrix4 transform; // the instance stands at z = 100
    transform.setTranslation(vector3df(0.0f, 0.0f, 100.0f));
    boost::intrusive_ptr<BattlefieldInstance> instance(
        new BattlefieldInstance(battlefield, transform, services()));
    // The node has to be set before Refresh, since without a model nothing is placed.
    instance->SetSceneNode(model);
    instance->Refresh();

    const NodePtr rock = loaded_.at("3D/staticDecors/rock.bdae");
    const NodePtr tree = loaded_.at("3D/staticDecors/tree.bdae");
    const NodePtr bush = loaded_.at("3D/staticDecors/bush.bdae");
    // Five decors are listed, but ghost has no template and the model of wreck comes back null,
    // which leaves rock, tree and bush.
    EXPECT_EQ(loaded_.size(), 3u) << "no model for a decor without template";
    EXPECT_EQ(rock->getParent(), cliff.get());
    EXPECT_EQ(rock->getPosition(), vector3df(1.0f, 2.0f, 3.0f));
    // Absolute positions are stored in the nodes and have to be recomputed through the tree first.
    // For the rock this gives 10 + 1 in x, 0 + 2 in y and 100 + 3 in z, the 100 coming from the
    // instance's transform.
    model->refreshAbsolutePosition(true);
    EXPECT_EQ(rock->getAbsolutePosition(), vector3df(11.0f, 2.0f, 103.0f)) << "relative to the cliff";
    EXPECT_EQ(tree->getParent(), model.get());
    EXPECT_EQ(tree->getAbsolutePosition(), vector3df(4.0f, 0.0f, 100.0f));
    EXPECT_EQ(bush->getParent(), model.get()) << "a name that matches no node hangs under the model";
    // Tree and bush have no effects and cause no call. The battlefield's own effects come first,
    // on the model, followed by those of the rock on the decor's node.
    ASSERT_EQ(attached_.size(), 2u);
    EXPECT_EQ(attached_[0].node, model.get());
    EXPECT_EQ(attached_[0].names, std::vector<std::string>{"waves"});
    EXPECT_EQ(attached_[1].node, rock.get());
    EXPECT_EQ(attached_[1].names, std::vector<std::string>{"sparkle"});
}

// The decor is known to the services, so the empty records can be put down to the missing model
// and not to a failed lookup.
TEST_F(BattlefieldInstanceTest, WithoutAModelNothingIsPlaced) {
    addDecor("rock");
    const auto battlefield = load(R"(<b><staticDecors><staticDecor guid="rock"/></staticDecors></b>)");
    boost::intrusive_ptr<BattlefieldInstance> instance(
        new BattlefieldInstance(battlefield, lumora::core::matrix4(), services()));
    instance->Refresh();
    EXPECT_TRUE(loaded_.empty());
    EXPECT_TRUE(attached_.empty());
}

// The registry's decor templates and the game's scene loading over written model files.
class BattlefieldModelTest : public lumoratest::ModelFileTest {
protected:
    BattlefieldModelTest() { loader_.Init(device_->getVideoDriver()); }

    // Writes a database image with one visual scene holding one node of the given name, 5 up. The
    // instance entry refers to the scene by its id, "#scene" pointing at "scene", so the two
    // strings have to match.
    static std::string modelWithNode(const char* nodeName) {
        bdae::SDatabaseSource source;
        bdae::SNodeSource node = lumoratest::sceneNode(nodeName);
        node.name = nodeName;
        node.position = {0.0f, 5.0f, 0.0f};
        source.visualScenes = {{"scene", "Scene", {node}}};
        source.sceneInstances = {
            lumoratest::instanceOf(lumora::collada::instrecord::kVisualSceneInstance, "#scene")};
        return bdae::databaseImage(source);
    }

    // The battlefield's model with its effects and decors placed through the registry; empty when the
    // model does not load.
    NodePtr placeThroughRegistry(const std::shared_ptr<BattlefieldTemplate>& battlefield) {
        const NodePtr model = LoadColladaScene(loader_, battlefield->GetModelPath().c_str());
        // No instance is made in this case, and the tests stop at their check for null.
        if (!model) return nullptr;
        instance_ = new BattlefieldInstance(battlefield, lumora::core::matrix4(),
                                            BattlefieldServices::FromRegistry(managers_, loader_, effects_));
        instance_->SetSceneNode(model);
        instance_->Refresh();
        return model;
    }

    ColladaSceneLoader loader_;
    ManagerRegistry managers_;
    FxInstanceManager effects_;
    // Declared last and therefore destroyed first, before the registry, loader and effects its
    // services were built from.
    boost::intrusive_ptr<BattlefieldInstance> instance_;
};

TEST_F(BattlefieldModelTest, DecorsLoadTheirModelFilesThroughTheRegistry) {
    writeModel("3D/battlefields/beach/beach.bdae", modelWithNode("cliff"));
    writeModel("3D/staticDecors/rock/rock.bdae", modelWithNode("stone"));
    auto rock = std::make_shared<EntityTemplate>("rock");
    rock->SetModelPath("3D/staticDecors/rock/rock.bdae");
    // Entered straight into the manager's map, so no list of decors has to be read.
    managers_.GetStaticDecorManager()->templates["rock"] = rock;

    gametest::EncipheredFiles files;
    SetXmlFileSource(&files);
    files.Put(kInfoPath, R"(<b><staticDecors><staticDecor guid="rock" node="cliff" x="2"/>)"
                         R"(<staticDecor guid="none"/></staticDecors></b>)");
    const auto battlefield = BattlefieldTemplate::Create("beach");
    battlefield->Load(kInfoPath);
    ClearXmlDocumentCache();
    // The file source is a local object here, so it is unset by hand. Placing the decors
    // afterwards works from what the template has already taken over.
    SetXmlFileSource(nullptr);

    const NodePtr model = placeThroughRegistry(battlefield);
    ASSERT_NE(model, nullptr);
    const NodePtr cliff = model->getSceneNodeFromName("cliff");
    ASSERT_NE(cliff, nullptr);
    // Only the rock names the cliff. The entry "none" has no template and must not stop the rock
    // from being placed.
    ASSERT_EQ(cliff->getChildren().size(), 1u);
    const ISceneNode& decor = cliff->getChildren().front();
    EXPECT_EQ(decor.getPosition(), vector3df(2.0f, 0.0f, 0.0f));
    // The node "stone" exists in the rock's file alone, so finding it from the decor proves that
    // this file was loaded and hung here.
    EXPECT_NE(const_cast<ISceneNode&>(decor).getSceneNodeFromName("stone"), nullptr);
}

// Follows the effects of a decor from its info file through the registry to live effect instances,
// next to an effect of the battlefield itself.
TEST_F(BattlefieldModelTest, RegistryDecorsGetTheEffectsOfTheirTemplates) {
    writeModel("3D/battlefields/beach/beach.bdae", modelWithNode("cliff"));
    writeModel("3D/staticDecors/rock/rock.bdae", modelWithNode("stone"));
    writeModel("data/fx/glow/glow.bdae", modelWithNode("flare"));
    constexpr char kRockInfo[] = "3D/staticDecors/rock/info.xml";
    constexpr char kFxInfo[] = "data/fx/glow/info.xml";
    gametest::EncipheredFiles files;
    SetXmlFileSource(&files);
    files.Put(kInfoPath, R"(<b><effects><fx guid="waves"/></effects>)"
                         R"(<staticDecors><staticDecor guid="rock" node="cliff" x="2"/></staticDecors></b>)");
    files.Put(kRockInfo, R"(<decor><effects><fx guid="sparkle" node="stone" y="1"/></effects></decor>)");
    files.Put(kFxInfo, R"(<fx><attributes duration="0" usesParentTransforms="0" renderPass="0"/></fx>)");
    const auto battlefield = BattlefieldTemplate::Create("beach");
    battlefield->Load(kInfoPath);
    const auto rock = StaticDecorTemplate::Create("rock");
    rock->Load(kRockInfo);
    managers_.GetStaticDecorManager()->templates["rock"] = rock;
    const auto fxManager = gametest::fxManagerOf("glow", kFxInfo, {"waves", "sparkle"});
    ClearXmlDocumentCache();
    SetXmlFileSource(nullptr);
    // Has to come before the placement, which creates its effects through this manager.
    effects_.Init(fxManager, &loader_, nullptr);

    const NodePtr model = placeThroughRegistry(battlefield);
    ASSERT_NE(model, nullptr);

    const auto& effects = effects_.GetInstances();
    // One for the battlefield and one for the rock, in that order, so the indices below identify
    // them.
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0]->GetAnchor()->getParent(), model.get()) << "the battlefield's own effect";
    const NodePtr cliff = model->getSceneNodeFromName("cliff");
    ASSERT_NE(cliff, nullptr);
    ASSERT_EQ(cliff->getChildren().size(), 1u);
    // The search starts at the model and goes down through the cliff and the decor hung below it,
    // so it also shows that the decor is part of the tree.
    const NodePtr stone = model->getSceneNodeFromName("stone");
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(effects[1]->GetAnchor()->getParent(), stone.get()) << "the decor's effect, on its node";
    // The cliff and the stone stand 5 up, the decor 2 along the cliff, the effect 1 above the stone.
    EXPECT_EQ(effects[1]->GetSceneNodeRef()->getAbsolutePosition(), vector3df(2.0f, 11.0f, 0.0f));
}

} // namespace
