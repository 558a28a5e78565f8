/*
 * Checks a projectile's flight from launch to landing: where it starts, which nodes it needs and
 * what it leaves behind. The fixture stores an XML file, loads one template from it and stands a
 * target model at x 10, so the tests differ mainly in the shooter. Launch works with the node
 * names the fixture puts into the constants and hands the given scene node an animator. The flight
 * test then steps that animator by hand until the callback reports the arrival.
 */
#include "game/data/ProjectileInstance.h"
#include "engine/anim/AnimatorRegistry.h"
#include "game/data/FxInstanceManager.h"
#include "game/data/templates/ProjectileTemplate.h"
#include "support/EncipheredFiles.h"
#include "support/game/ConstantsScope.h"

#include "lumora/scene/EmptySceneNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using lumora::core::vector3df;
using NodePtr = ProjectileInstance::NodePtr;

constexpr char kPath[] = "3D/projectiles/rock/info.xml";
constexpr char kLaunchNode[] = "launch_dummy";
constexpr char kHitNode[] = "hit_dummy";
constexpr uint32_t kFrameMs = 100;

class CountingCallback : public NodeCallback {
public:
    // A count, not a flag, so a second arrival call for the same flight would show.
    void OnArrived(const NodePtr&) override { ++calls; }
    int calls = 0;
};

// The parent and the caller each hold a reference, so a node taken out of its parent lives on
// while the caller keeps the pointer.
NodePtr makeNode(const char* name, const vector3df& position, const NodePtr& parent = nullptr) {
    NodePtr node(new lumora::scene::CEmptySceneNode(0));
    node->setName(name);
    node->setPosition(position);
    if (parent) parent->addChild(node);
    return node;
}

// An object whose model is a root at the position with the named children at their offsets.
struct Model {
    Model(const vector3df& position, std::initializer_list<std::pair<const char*, vector3df>> children) {
        const NodePtr root = makeNode("root", position);
        for (const auto& [name, offset] : children)
            makeNode(name, offset, root);
        object.SetSceneNode(root);
        // Set again after the object has taken the root, so the model stands at the wanted
        // position whatever SetSceneNode did to it.
        root->setPosition(position);
        // Brings the children's world positions up to date: the target's hit node at (0, 1, 0)
        // under a root at (10, 0, 0) ends up at (10, 1, 0).
        root->refreshAbsolutePosition(true);
    }
    GameObject3D object;
};

class ProjectileInstanceTest : public ::testing::Test {
protected:
    ProjectileInstanceTest() {
        constants_.setString(ConstantId::LaunchNodeName, kLaunchNode);
        constants_.setString(ConstantId::HitNodeName, kHitNode);
        // The file has to be stored before Load below asks for the same path.
        files_.Put(kPath, R"(<projectile><attributes horizontalSpeed="5" gravity="-10"/>
                             <sounds attack="EVT_ROCK_HIT" ko="EVT_ROCK_KO"/>
                             <effects><fx guid="dust"/><fx guid="trail" node="missing"/></effects></projectile>)");
        template_ = ProjectileTemplate::Create("rock");
        template_->Load(kPath);
    }
    // Runs before the members are destroyed, so the purge happens while the template, the effects
    // and the target still exist.
    ~ProjectileInstanceTest() override { AnimatorRegistry::GetInstance().PurgeFinished(); }

    gametest::ConstantsScope constants_{ConstantId::HitNodeName};
    gametest::InstalledEncipheredFiles files_;
    std::shared_ptr<ProjectileTemplate> template_;
    FxInstanceManager effects_;
    std::shared_ptr<CountingCallback> callback_ = std::make_shared<CountingCallback>();
    Model target_{vector3df(10, 0, 0), {{kHitNode, vector3df(0, 1, 0)}}};
};

TEST_F(ProjectileInstanceTest, FliesFromTheLaunchNodeToTheTargetsHitNodeWithItsEffectsAndSounds) {
    // The shooter has both nodes, so the start position shows that the launch node wins over the
    // hit node.
    Model shooter(vector3df(0, 0, 2), {{kHitNode, vector3df(0, 1, 0)}, {kLaunchNode, vector3df(1, 2, 0)}});
    ProjectileInstance rock(template_, &effects_);
    EXPECT_EQ(template_, rock.GetTemplate());
    EXPECT_EQ("EVT_ROCK_HIT", rock.GetSoundEvent(15).GetName());
    EXPECT_EQ("EVT_ROCK_KO", rock.GetSoundEvent(20).GetName());
    const NodePtr node = makeNode("rock", vector3df(-50, 0, 0));
    ASSERT_TRUE(rock.Launch(shooter.object, target_.object, node, callback_));
    EXPECT_EQ(node, rock.GetSceneNodeRef());
    // The old x of -50 is overwritten by the launch node's world position, (0, 0, 2) + (1, 2, 0).
    EXPECT_EQ(vector3df(1, 2, 2), node->getPosition());
    ASSERT_EQ(1u, node->getAnimators().size());
    // The second effect names a node the rock does not have, yet it gets an anchor too.
    EXPECT_EQ(2u, node->getChildren().size()) << "one anchor per effect placement";
    // 9.06 units along the ground at 5 units a second: down within two seconds.
    for (int frame = 0; frame < 20 && callback_->calls == 0; ++frame)
        node->animateAnimators(kFrameMs);
    // The loop stops at the first arrival or after 20 frames, so this fails both for a flight that
    // never lands and for one that reports twice in a frame.
    EXPECT_EQ(1, callback_->calls);
    const vector3df landed = node->getPosition();
    EXPECT_NEAR(10.0f, landed.X, 1e-3f);
    EXPECT_NEAR(1.0f, landed.Y, 1e-3f);
    EXPECT_NEAR(0.0f, landed.Z, 1e-3f);
}

TEST_F(ProjectileInstanceTest, AShooterWithoutALaunchNodeThrowsFromItsHitNode) {
    Model shooter(vector3df(0, 0, 2), {{kHitNode, vector3df(0, 1, 0)}});
    ProjectileInstance rock(template_, &effects_);
    const NodePtr node = makeNode("rock", vector3df());
    ASSERT_TRUE(rock.Launch(shooter.object, target_.object, node, callback_));
    EXPECT_EQ(vector3df(0, 1, 2), node->getPosition());
}

TEST_F(ProjectileInstanceTest, ALaunchLackingItsNodesIsNoFlight) {
    // Has neither of the two named nodes, so it can stand in as the failing shooter and as the
    // failing target.
    Model bare(vector3df(), {{"other", vector3df(0, 1, 0)}});
    Model shooter(vector3df(), {{kLaunchNode, vector3df(0, 1, 0)}});
    GameObject3D noModel;
    struct Case {
        const char* what;
        GameObject3D& shooter;
        GameObject3D& target;
    };
    const Case cases[] = {
        {"shooter without launch or hit node", bare.object, target_.object},
        {"target without hit node", shooter.object, bare.object},
        {"shooter without a model", noModel, target_.object},
        {"target without a model", shooter.object, noModel},
    };
    for (const Case& c : cases) {
        ProjectileInstance rock(template_, &effects_);
        // A position no launch here would give, so a refused launch that still moved the node is
        // noticed.
        const NodePtr node = makeNode("rock", vector3df(7, 7, 7));
        EXPECT_FALSE(rock.Launch(c.shooter, c.target, node, callback_)) << c.what;
        EXPECT_EQ(nullptr, rock.GetSceneNodeRef()) << c.what;
        EXPECT_TRUE(node->getAnimators().empty()) << c.what;
        EXPECT_EQ(vector3df(7, 7, 7), node->getPosition()) << c.what;
    }
}

TEST_F(ProjectileInstanceTest, ASecondLaunchReplacesTheFlightAndDestructionTakesTheNodeOut) {
    Model shooter(vector3df(), {{kLaunchNode, vector3df(0, 1, 0)}});
    const NodePtr scene = makeNode("scene", vector3df());
    const NodePtr node = makeNode("rock", vector3df(), scene);
    {
        ProjectileInstance rock(template_, &effects_);
        ASSERT_TRUE(rock.Launch(shooter.object, target_.object, node, callback_));
        // Launched again without stepping the animators, so the first flight is still under way
        // and has to be replaced, not joined by a second animator.
        ASSERT_TRUE(rock.Launch(shooter.object, target_.object, node, callback_));
        EXPECT_EQ(1u, node->getAnimators().size());
        EXPECT_EQ(1u, scene->getChildren().size());
    }
    // The projectile is gone here, but the test's own pointer keeps the node alive so that its
    // state can be read.
    EXPECT_TRUE(node->getAnimators().empty());
    EXPECT_TRUE(scene->getChildren().empty());
    EXPECT_EQ(nullptr, node->getParent());
}

} // namespace
