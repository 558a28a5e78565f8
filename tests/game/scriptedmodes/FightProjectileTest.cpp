// A fight's projectile: filed by name while it flies, the hit told to the script, gone the frame after.
#include "CombatFixture.h"
#include "support/EncipheredFiles.h"

#include "core/constants/ConstantsTable.h"
#include "engine/anim/AnimatorRegistry.h"
#include "game/data/ProjectileInstance.h"
#include "game/data/ProjectileManager.h"
#include "game/data/templates/ProjectileTemplate.h"

#include <gtest/gtest.h>

namespace {

using gametest::CombatFixture;
using lumora::core::vector3df;
using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;

constexpr char kInfoPath[] = "3D/projectiles/dart/info.xml";
constexpr char kHitNode[] = "hit_dummy";
// 40 frames of 250 ms bound the wait to ten seconds of flight, so a hit that never comes ends in
// -1 and not in an endless loop.
constexpr uint32_t kFrameMs = 250;
constexpr int kMostFrames = 40;

class FightProjectileTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        ConstantsTable::GetInstance().GetMutable(ConstantId::HitNodeName)->SetString(kHitNode);
        // The file has to be in place before Load reads it. The template is then filed under
        // "dart", the name the scripts pass to API_LaunchProjectile.
        xml_.Put(kInfoPath, R"(<projectile><attributes horizontalSpeed="10" gravity="-10"/></projectile>)");
        const std::shared_ptr<ProjectileTemplate> dart = ProjectileTemplate::Create("dart");
        ASSERT_TRUE(dart->Load(kInfoPath));
        projectiles().templates["dart"] = dart;
        enemy_ = withHitNode(makeMonster("enemy", kMaxHitpoints, 6.0f));
        copy_ = withHitNode(makeMonster("copy", kMaxHitpoints, -6.0f));
        fight_ = std::make_shared<SkirmishStateMachine>(combat_.get());
        fight_->Init("fight.lua");
        // This fight has no medic. What it throws is hung under root_, where framesUntilHit looks
        // for it.
        fight_->Prepare(0, nullptr, root_);
        fight_->SetMonsters(enemy_, copy_);
    }
    // The fight is released before the monsters it refers to. The animator registry is shared by
    // the whole process, so it is purged here and not left to the next test.
    void TearDown() override {
        fight_.reset();
        enemy_.reset();
        copy_.reset();
        AnimatorRegistry::GetInstance().PurgeFinished();
        CombatFixture::TearDown();
    }
    // Adds the node a throw needs at the monster's own origin, and hands the monster back so the
    // call can wrap makeMonster.
    static MonsterInstancePtr withHitNode(const MonsterInstancePtr& monster) {
        gametest::namedNode(kHitNode, vector3df(), monster->GetSceneNodeRef().get());
        return monster;
    }
    ProjectileManager& projectiles() { return *game_->GetManagers().GetProjectileManager(); }
    // Flies what the fight threw until the script hears of the hit; the frames it took, or -1.
    int framesUntilHit() {
        // Stops at the first entry in the script's log, so the log must be empty on entry: an
        // older entry would give 1 at once.
        for (int frame = 1; frame <= kMostFrames; ++frame) {
            // Only direct children of root_ are played. The hit is told from inside this walk, and
            // the projectile stays in the scene until the fight's next update, so the list of
            // children doesn't change under the loop.
            for (const lumora::scene::ISceneNode& node : root_->getChildren())
                for (const auto& animator : node.getAnimators())
                    animator->animateNode(const_cast<lumora::scene::ISceneNode*>(&node), kFrameMs);
            if (!log(*fight_).empty()) return frame;
        }
        return -1;
    }

    gametest::InstalledEncipheredFiles xml_;
    NodePtr root_ = new lumora::scene::CEmptySceneNode(0);
    MonsterInstancePtr enemy_;
    MonsterInstancePtr copy_;
    std::shared_ptr<SkirmishStateMachine> fight_;
};

TEST_F(FightProjectileTest, TheHitReachesTheScriptAtOnceAndTheProjectileGoesAtTheNextUpdate) {
    run(*fight_, "API_LaunchProjectile(\"copy\", \"enemy\", \"dart\")");
    ASSERT_EQ(projectiles().instances.size(), 1u);
    ASSERT_EQ(root_->getChildren().size(), 1u) << "its model flies in the scene";
    // The monsters stand 12 apart and the dart's horizontal speed is 10, so the hit must take more
    // than one frame and not come with the launch.
    EXPECT_GT(framesUntilHit(), 1);
    EXPECT_EQ(log(*fight_), "AnimationEvent|HasHit|;");
    EXPECT_EQ(projectiles().instances.size(), 1u) << "until the next update";
    fight_->Update(0.0f);
    EXPECT_TRUE(projectiles().instances.empty());
    EXPECT_TRUE(root_->getChildren().empty());
}

TEST_F(FightProjectileTest, AnUnknownProjectileOrAThrowerWithoutItsNodesLaunchesNothing) {
    // The copy still has its nodes here, so only the unknown name can stop this launch. The second
    // one has a known name but a thrower stripped of its nodes.
    run(*fight_, "API_LaunchProjectile(\"copy\", \"enemy\", \"nothing\")");
    EXPECT_TRUE(projectiles().instances.empty());
    copy_->GetSceneNodeRef()->removeAll();
    run(*fight_, "API_LaunchProjectile(\"copy\", \"enemy\", \"dart\")");
    EXPECT_TRUE(projectiles().instances.empty());
    EXPECT_TRUE(root_->getChildren().empty());
    // All 40 frames pass without an entry in the log: a failed launch reports no hit either.
    EXPECT_EQ(framesUntilHit(), -1);
}

TEST_F(FightProjectileTest, AReleasedFightTakesItsProjectileAwayAndHearsNoLateHit) {
    run(*fight_, "API_LaunchProjectile(\"enemy\", \"copy\", \"dart\")");
    ASSERT_EQ(projectiles().instances.size(), 1u);
    // No update runs after this, so the release itself must take the projectile from both the
    // manager and the scene.
    fight_.reset();
    EXPECT_TRUE(projectiles().instances.empty());
    EXPECT_TRUE(root_->getChildren().empty());
}

TEST(ProjectileManagerTest, EachInstanceIsFiledUnderItsOwnNameAndRemovedByIt) {
    ProjectileManager manager("ProjectileManager");
    // Never loaded: filing instances by name needs no info file.
    manager.templates["dart"] = ProjectileTemplate::Create("dart");
    lumora::core::matrix4 moved;
    moved.setTranslation(vector3df(1.0f, 2.0f, 3.0f));
    const ProjectileManager::ProjectilePtr first = manager.Create("dart", moved);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetTransform().getTranslation(), vector3df(1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(manager.Create("nothing", moved));
    // Same template and same transform, yet a second entry: instances are told apart by their own
    // names, not by the template's.
    const ProjectileManager::ProjectilePtr second = manager.Create("dart", moved);
    EXPECT_EQ(manager.instances.size(), 2u);
    EXPECT_TRUE(manager.Remove(first->GetName()));
    // The manager has let go of it, but first still holds the instance, so its name can be asked
    // for again. A name no longer filed gives false and leaves the second one alone.
    EXPECT_FALSE(manager.Remove(first->GetName()));
    EXPECT_EQ(manager.instances.size(), 1u);
}

} // namespace
