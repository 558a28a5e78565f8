// The sample data's battle models, as the build writes them, carry the nodes the sample constants name:
// the battlefield's spots of three fights a side, its two cameras, the medic's stretcher and clip, and
// the slot markers load.
#include "support/game/SampleModelsFixture.h"

#include "lumora/scene/SceneNodeTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr char kBattlefield[] = "data/3D/battlefields/battlefield_beach/battlefield_beach.bdae";
constexpr char kCloseCamera[] = "close_cam_combat";
constexpr char kCombatCamera[] = "cam_combat";
constexpr char kNumberMark[] = "%d";
constexpr int kFightsASide = 3;
// The spot formats: fights, spawns and medics of the player, then of the enemy.
constexpr int kSpotFormats[] = {310, 312, 288, 311, 313, 289};
constexpr int kMedicModel = 177, kMedicCarrier = 287;
constexpr int kSelector = 175, kFreeSlotMarker = 176;

class SampleBattleModelsTest : public gametest::SampleModelsTest {
protected:
    // The spot name of the format with its number, as the combat mode makes it.
    std::string SpotName(int format, int number) {
        std::string name = constants_[format];
        const size_t mark = name.find(kNumberMark);
        EXPECT_NE(mark, std::string::npos) << format << ": " << name;
        return mark == std::string::npos ? name : name.replace(mark, 2, std::to_string(number));
    }
    static bool HoldsSceneCamera(const SceneRootPtr& root, const char* name) {
        const auto holder = root->getSceneNodeFromName(name);
        return holder && holder->getSceneNodeFromType(lumora::scene::ESNT_DATABASE_ORIENTED_CAMERA);
    }
};

TEST_F(SampleBattleModelsTest, TheBattlefieldHasEverySpotOfThreeFightsAndBothCameras) {
    const SceneRootPtr battlefield = Load(kBattlefield);
    ASSERT_TRUE(battlefield);
    for (const int format : kSpotFormats)
        for (int number = 1; number <= kFightsASide; ++number) {
            const std::string name = SpotName(format, number);
            EXPECT_TRUE(HasNode(battlefield, name)) << name;
        }
    EXPECT_TRUE(HoldsSceneCamera(battlefield, kCloseCamera));
    EXPECT_TRUE(HoldsSceneCamera(battlefield, kCombatCamera));
}

TEST_F(SampleBattleModelsTest, TheMedicCarriesOnItsStretcherAndTheMarkersLoad) {
    const SceneRootPtr medic = Load(constants_[kMedicModel]);
    ASSERT_TRUE(medic);
    EXPECT_TRUE(HasNode(medic, constants_[kMedicCarrier])) << constants_[kMedicCarrier];
    EXPECT_FALSE(medic->getAnimators().empty()) << "the medic's clip";
    for (const int marker : {kSelector, kFreeSlotMarker}) {
        const SceneRootPtr model = Load(constants_[marker]);
        ASSERT_TRUE(model) << marker;
        EXPECT_FALSE(model->getChildren().empty()) << marker;
    }
}

} // namespace
