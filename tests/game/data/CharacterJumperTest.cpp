// First: its nodes name the engine's core namespace before the game's is declared.
#include "lumora/SceneTestNodes.h"

#include "support/game/ClipLibrary.h"

#include "core/memory/GameNew.h"
#include "engine/anim/AnimatedMoveAnimator.h"
#include "engine/anim/AnimationKeys.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/AnimatorRegistry.h"
#include "game/data/CharacterInstance.h"
#include "game/data/CharacterJumper.h"
#include "lumora/ModelFileFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using lumora::core::vector3df;

// A whole multiple of the frame length: 1000 / 250 gives four frames, so the checked loop covers
// frames 1 to 3 and leaves the landing to the code after it.
constexpr int32_t kJumpMs = 1000;
constexpr uint32_t kCharacterJumperFrameMs = 250;
constexpr float kTolerance = 1e-3f;

// Load does nothing, so the table holds just what the fixture puts into it by hand.
class JumpTable : public AnimationSet {
public:
    void Load(const std::string&) override {}
};

// A monster on a scene node whose player has a one-second jump clip.
class CharacterJumperTest : public lumoratest::ModelFileTest {
protected:
    CharacterJumperTest() {
        writeModel("anims/jump.bdae", gametest::clipLibrary({{"jump", 0, kJumpMs}}));
        // The bare file name matches the model written above; its folder is the one handed to
        // LoadLibraries.
        table->GetList(ANIM_JUMP) = AttackDescriptor::MakeSingleList("jump.bdae", "");
        library->LoadLibraries("anims/");
        player = std::make_shared<AnimationPlayer>(AnimationController::Create(library));
        monster->SetSceneNode(node);
        monster->SetAnimationPlayer(player);
    }
    // The registry is shared by the whole process, so the node lets go of its animators first and
    // the finished ones are purged after that, before the next test starts.
    ~CharacterJumperTest() override {
        node->removeAnimators();
        AnimatorRegistry::GetInstance().PurgeFinished();
    }

    std::shared_ptr<JumpTable> table = std::make_shared<JumpTable>();
    std::shared_ptr<AnimationLibrary> library = std::make_shared<AnimationLibrary>(table);
    std::shared_ptr<AnimationPlayer> player;
    boost::intrusive_ptr<scenetest::TestNode> node{new scenetest::TestNode()};
    CharacterInstancePtr monster{GAME_NEW CharacterInstance(CharacterInstance::kMonsterKind)};
};

TEST_F(CharacterJumperTest, AnAnimatedMovePlaysTheJumpLockedAndLandsOnTheTarget) {
    node->setPosition(vector3df(1.0f, 0.0f, 1.0f));
    // ANIM_NONE stands for "not called yet": the callback overwrites it, and the landing loop
    // stops as soon as it has changed.
    int32_t arrivedWith = ANIM_NONE;
    auto arrived =
        std::make_shared<AnimatedMoveAnimator::EndCallback>([&](int32_t key) { arrivedWith = key; });
    // The node holds the animator through the intrusive pointer below; the raw pointer stays as
    // the key for the registry question at the end.
    auto* move = new AnimatedMoveAnimator(std::make_shared<CharacterJumper>(monster),
                                          vector3df(4.0f, 0.0f, 0.0f), arrived);
    node->addAnimator(boost::intrusive_ptr<lumora::scene::ISceneNodeAnimator>(move));

    const AnimationControllerPtr& controller = player->GetController();
    EXPECT_EQ(ANIM_JUMP, controller->GetCurrentKey());
    EXPECT_TRUE(controller->IsLocked());
    EXPECT_FLOAT_EQ(float(kJumpMs), controller->getAnimationDuration());

    // The controller comes first on the node: the move reads the time it has just reached.
    for (int frame = 1; frame * int(kCharacterJumperFrameMs) < kJumpMs; ++frame) {
        node->animateAnimators(kCharacterJumperFrameMs);
        // Start 1 plus the share of the offset 4 that the clip time has reached: X is 2, 3 and 4
        // at 250, 500 and 750 ms.
        EXPECT_NEAR(1.0f + 4.0f * frame * kCharacterJumperFrameMs / kJumpMs, node->getPosition().X,
                    kTolerance)
            << frame;
        EXPECT_TRUE(controller->IsLocked());
    }
    // Past the clip's end: the handler puts the node on the target and releases the lock.
    for (int frame = 0; frame < 2 && arrivedWith == ANIM_NONE; ++frame)
        node->animateAnimators(kCharacterJumperFrameMs);
    EXPECT_EQ(ANIM_JUMP, arrivedWith);
    // The vector given to the animator is an offset, not a position: (1, 0, 1) plus (4, 0, 0). No
    // tolerance is allowed for here, unlike on the way.
    EXPECT_EQ(vector3df(5.0f, 0.0f, 1.0f), node->getPosition());
    EXPECT_FALSE(controller->IsLocked());
    EXPECT_TRUE(AnimatorRegistry::GetInstance().IsFinished(move));
}

} // namespace
