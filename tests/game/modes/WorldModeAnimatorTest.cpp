#include "support/game/GameFrameFixture.h"

#include "engine/anim/AnimatorRegistry.h"
#include "engine/anim/MoveToAnimator.h"
#include "game/modes/MainWorldGameMode.h"
#include "game/modes/VisitGameModes.h"

#include "lumora/scene/EmptySceneNode.h"

#include <memory>

namespace {

class WorldModeAnimatorTest : public gametest::GameFrameFixture {};

// Every world mode's update takes the animators that arrived off their nodes.
TEST_F(WorldModeAnimatorTest, EachWorldModeUpdatePurgesTheFinishedAnimators) {
    std::unique_ptr<GameMode> modes[] = {std::make_unique<MainWorldGameMode>(*game_),
                                         std::make_unique<NeighbourVisitGameMode>(*game_),
                                         std::make_unique<RandomVisitGameMode>(*game_)};
    for (const auto& mode : modes) {
        while (!mode->IsLoaded())
            mode->LoadStep(); // a visit's update only loads until it has loaded
        boost::intrusive_ptr<lumora::scene::ISceneNode> node(new lumora::scene::CEmptySceneNode(0));
        // Already on its target: it arrives at the first step and reports it at the second.
        node->addAnimator(new MoveToAnimator({}, {}, 1.0f, 1.0f, 0.0f, 0.0f, nullptr));
        node->animateAnimators(16);
        node->animateAnimators(16);
        ASSERT_EQ(1u, node->getAnimators().size());
        mode->Update(0.016f);
        EXPECT_TRUE(node->getAnimators().empty()) << mode->GetKind();
    }
}

} // namespace
