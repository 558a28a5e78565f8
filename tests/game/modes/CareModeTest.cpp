// The care mode of the home island by touches on nodes with pick ids: close-ups, carrying, land
// offers, the lottery bell, the tapped item among overlapping ones, and the camera's focus glide.
#include "game/WorldModesFixture.h"

#include "engine/camera/ZoomCamera.h"
#include "engine/ui/Hud.h"
#include "game/data/world/LandExpansionPrices.h"
#include "game/economy/Lottery.h"
#include "game/modes/EditControls.h"

#include <gtest/gtest.h>

namespace {

using lumora::core::vector3df;

// The ids by which the world mode names its views; the tests compare them with GetCurrentModeId
// and pass them to ChangeMode.
constexpr uint32_t kCare = 1, kZoom = 2, kEdit = 3, kLottery = 7;

// Drives the care view as a player would. Nodes with pick ids are placed in the scene, touches are
// sent at ground positions, and the result is read from the current mode, the gesture layers, the
// sounds and the camera. The tap and hold helpers return 1 when the touch was used and 0 when it
// was not.
class CareModeTest : public gametest::WorldModesFixture {
protected:
    void TearDown() override {
        // The switch is a free function's state, not a member of the fixture, so a test that
        // leaves it off would affect the next one.
        SetCameraControlEnabled(true);
        WorldModesFixture::TearDown();
    }
    // Reaches half a unit to each side of its node, so a tap at the node's own position hits it.
    const Box kUnitBox{-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
};

TEST_F(CareModeTest, ATappedMonsterOpensItsCloseUpUnlessZoomingIsOff) {
    const auto monster = pickableMonster(vector3df(3, 0, 3));
    // Closes only the way to the close-up; the monster itself can still be picked.
    home_->SetZoomModeEnabled(false);
    EXPECT_EQ(tapAt(3, 3), 1) << "the tap is used all the same";
    EXPECT_EQ(home_->GetCurrentModeId(), kCare);

    home_->SetZoomModeEnabled(true);
    EXPECT_EQ(tapAt(3, 3), 1);
    EXPECT_EQ(home_->GetCurrentModeId(), kZoom);
    EXPECT_EQ(zoom().GetMonster(), monster);
}

TEST_F(CareModeTest, AHeldMonsterOldEnoughIsCarriedOnALayerOfItsOwn) {
    // The last argument sets the two apart: 1 is below the limit for carrying and 2 is enough.
    const auto young = pickableMonster(vector3df(2, 0, 2), 1);
    const auto adult = pickableMonster(vector3df(6, 0, 6), 2);
    // Taken before any hold, so the checks compare with the layers that were there already.
    const size_t layers = gestures().GetLayerCount();

    EXPECT_EQ(holdAt(2, 2), 0) << "below constants entry 100";
    EXPECT_EQ(gestures().GetLayerCount(), layers);
    EXPECT_FALSE(home_->GetMoveController().GetMonster());

    EXPECT_EQ(holdAt(6, 6), 1);
    EXPECT_EQ(home_->GetMoveController().GetMonster(), adult);
    ASSERT_EQ(gestures().GetLayerCount(), layers + 1);
    // The controller is alone on the new top layer, so while the monster is carried no other
    // receiver shares that layer.
    EXPECT_EQ(gestures().GetTopLayer(), std::vector<InputReceiver*>{&home_->GetMoveController()});
    // The carry also sends one requirement event of kind 6; the refused hold sent none.
    EXPECT_EQ(requirementsAmong({6}), std::vector<int32_t>{6});
}

TEST_F(CareModeTest, ALockedTileIsOfferedAtThePriceOfThePurchasedCountMinusFour) {
    // With tiles 4 units wide, the sign at (5, 1) lies on tile 5 / 4 = 1, 1 / 4 = 0, the locked
    // one added below.
    setInt(ConstantId::LandTileSize, 4);
    LandTileMap& tiles = home_->GetLandTiles();
    // With the fixture's open tile at (0, 0), five are bought.
    for (int32_t x = 0; x < 4; ++x) {
        LandTile open;
        open.x = x;
        open.z = 1;
        open.locked = false;
        // These four lie in the row z = 1, clear of both the fixture's tile and the locked one.
        tiles.AddTile(open);
    }
    LandTile locked;
    locked.x = 1;
    locked.z = 0;
    tiles.AddTile(locked);
    // The step is an index into the prices from 0: entry 0 is 100 and 5, entry 1 is 250 and 12.
    game_->landPrices.Add(100, 5);
    game_->landPrices.Add(250, 12);
    // Five bought tiles give 5 - 4 = 1, the second entry. The assertion after it guards the setup,
    // since another count would select another price.
    const int32_t step = tiles.CountPurchasedTiles() - 4;
    ASSERT_EQ(step, 1);
    pickNode(root(), lumora::scene::ESNT_UNKNOWN, LandTileMap::kSignNodeId, vector3df(5, 0, 1), kUnitBox);

    // The tap counts as not used even though it prepares an offer.
    EXPECT_EQ(tapAt(5, 1), 0);
    const PendingLandPurchase& offer = home_->GetPendingLandPurchase();
    EXPECT_EQ(offer.softPrice, 250);
    EXPECT_EQ(offer.friendPrice, 12);
    EXPECT_EQ(offer.tileX, 1);
    EXPECT_EQ(offer.tileZ, 0);
    // The offer points at the island's own map rather than at a copy.
    EXPECT_EQ(offer.tiles, &tiles);
    EXPECT_EQ(soundsAmong({"EVT_EXPAND_LAND_SHOW"}), std::vector<std::string>{"EVT_EXPAND_LAND_SHOW"});
}

TEST_F(CareModeTest, AStepOutsideThePriceListsKeepsTheEarlierPricesAndTheLandOffersCanBeSwitchedOff) {
    setInt(ConstantId::LandTileSize, 4);
    LandTile locked;
    locked.x = 1;
    locked.z = 0;
    home_->GetLandTiles().AddTile(locked);
    // A value found in no price list, so it can only survive if the offer leaves the price alone.
    home_->GetPendingLandPurchase().softPrice = 77;
    pickNode(root(), lumora::scene::ESNT_UNKNOWN, LandTileMap::kSignNodeId, vector3df(5, 0, 1), kUnitBox);
    home_->SetIslandLandPurchaseEnabled(false);
    tapAt(5, 1);
    EXPECT_TRUE(soundsAmong({"EVT_EXPAND_LAND_SHOW"}).empty()) << "no offer while they are off";

    home_->SetIslandLandPurchaseEnabled(true);
    tapAt(5, 1);
    // The step of 1 - 4 = -3 is outside the list; the offer is still made and its sound played,
    // with the earlier price kept.
    EXPECT_EQ(home_->GetPendingLandPurchase().softPrice, 77) << "one bought tile: step -3";
    EXPECT_EQ(soundsAmong({"EVT_EXPAND_LAND_SHOW"}), std::vector<std::string>{"EVT_EXPAND_LAND_SHOW"});
}

TEST_F(CareModeTest, TheBellOpensTheLotteryOnlyWhileItIsEnabled) {
    // This id is what makes the node the bell; a tap on it leads to the lottery.
    pickNode(root(), lumora::scene::ESNT_UNKNOWN, 512, vector3df(4, 1, 4), kUnitBox);
    // The same point is tapped before and after the switch, so the flag alone decides the result.
    home_->SetIslandLotteryEnabled(false);
    tapAt(4, 4);
    EXPECT_EQ(home_->GetCurrentModeId(), kCare);
    home_->SetIslandLotteryEnabled(true);
    tapAt(4, 4);
    EXPECT_EQ(home_->GetCurrentModeId(), kLottery);
}

TEST_F(CareModeTest, LeavingHidesTheBellEvenWithTheLotteryOffAndEnteringShowsItOnlyWhenOn) {
    // Guards the starting point: if the icon were hidden from the beginning, the next check would
    // pass without testing anything.
    ASSERT_FALSE(game_->lottery.IsBellIconHidden()) << "the care mode entered with the lottery on";
    home_->ChangeMode(kEdit);
    EXPECT_TRUE(game_->lottery.IsBellIconHidden());

    home_->SetIslandLotteryEnabled(false);
    // Entering must not show the icon here, so it stays hidden from the change before.
    home_->ChangeMode(kCare);
    EXPECT_TRUE(game_->lottery.IsBellIconHidden()) << "entering with the lottery off shows nothing";
    game_->lottery.SetBellIconHidden(false); // shown meanwhile by someone else
    home_->ChangeMode(kEdit);
    EXPECT_TRUE(game_->lottery.IsBellIconHidden()) << "leaving hides it whatever the lottery's flag";
}

TEST_F(CareModeTest, OfOverlappingItemsTheOneWhoseMeshIsUnderTheFingerIsTaken) {
    // The front item's small box covers (3, 3) but its mesh lies at (1, 1); the back one's large box and
    // mesh cover the point.
    const ItemPtr front = pickableItem("front", vector3df(3, 0, 3), kUnitBox, vector3df(-2, 0, -2));
    // Its box spans 1 to 5 on both axes, so the finger at (3, 3) is inside both boxes.
    const ItemPtr back = pickableItem("back", vector3df(3, 0, 3), Box(-2, -2, -2, 2, 2, 2));
    TouchGesture touch;
    touch.x = pixel(3);
    touch.y = pixel(3);
    EXPECT_EQ(care().FindTappedItem(touch), back);
    // To look behind an item the search makes it unpickable for a while; if that were not undone,
    // later taps would miss it.
    EXPECT_TRUE(front->IsPickable()) << "made pickable again";

    // Where no mesh is under the finger the first picked item is taken.
    const ItemPtr lone = pickableItem("lone", vector3df(7, 0, 7), kUnitBox, vector3df(-2, 0, -2));
    touch.x = pixel(7);
    touch.y = pixel(7);
    // The box is hit while the mesh lies at (5, 5), so there is no better match and the box alone
    // decides.
    EXPECT_EQ(care().FindTappedItem(touch), lone);
    // Only x moves; the item's box ends at 7.5, so the finger at 9 meets neither box nor mesh.
    touch.x = pixel(9);
    EXPECT_EQ(care().FindTappedItem(touch), nullptr);
}

TEST_F(CareModeTest, TheFocusGlideMovesTheCameraTargetToThePointAndEndsWithCameraControlOn) {
    ZoomCamera* camera = home_->GetCameraManager()->GetZoomCamera();
    // The glide moves this node, so it is kept in order to compare its position afterwards.
    const NodePtr target = camera->GetTarget();
    ASSERT_TRUE(target);
    const vector3df point(6, 0, 7);
    care().FocusOn(point);
    // Camera control is off for the length of the glide, which is also how the loop below notices
    // the end.
    EXPECT_FALSE(IsCameraControlEnabled());
    // The limit of 200 steps keeps a glide that never ends from hanging the test; the check after
    // the loop then fails.
    for (int frame = 0; frame < 200 && !IsCameraControlEnabled(); ++frame)
        home_->GetCameraManager()->Update(50);
    EXPECT_TRUE(IsCameraControlEnabled());
    // Only the ground axes are compared, within a small tolerance.
    EXPECT_NEAR(target->getPosition().X, point.X, 1e-3);
    EXPECT_NEAR(target->getPosition().Z, point.Z, 1e-3);
}

TEST_F(CareModeTest, AViewLineMeetingTheGroundBeyondTheGlidesReachMovesNothing) {
    ZoomCamera* camera = home_->GetCameraManager()->GetZoomCamera();
    const NodePtr target = camera->GetTarget();
    const vector3df before = target->getPosition();
    // Thirty units above the ground: the view line meets it at least thirty units away.
    care().FocusOn(vector3df(6, 30, 7));
    // Control stays on because no glide was started; a refused focus must not leave the player
    // without the camera.
    EXPECT_TRUE(IsCameraControlEnabled());
    // Gives a glide begun by mistake time to show itself before the position is compared.
    for (int frame = 0; frame < 20; ++frame)
        home_->GetCameraManager()->Update(50);
    EXPECT_EQ(target->getPosition(), before);
}

TEST_F(CareModeTest, ADragFromEmptyGroundGoesToTheCamerasAsALayerOnlyWhileTheyMayMove) {
    const size_t layers = gestures().GetLayerCount();
    // With control off the same drag must add no layer, so nothing is left behind for the second
    // attempt.
    SetCameraControlEnabled(false);
    dragFrom(5, 5, 1, 0);
    EXPECT_EQ(gestures().GetLayerCount(), layers);
    SetCameraControlEnabled(true);
    EXPECT_EQ(dragFrom(5, 5, 1, 0), 1);
    ASSERT_EQ(gestures().GetLayerCount(), layers + 1);
    // The camera manager takes the rest of the drag as the only receiver of its layer.
    EXPECT_EQ(gestures().GetTopLayer(), std::vector<InputReceiver*>{home_->GetCameraManager().get()});
}

TEST_F(CareModeTest, LeavingClearsTheLocateMarkersAndRestoresTheCareIcons) {
    const NodePtr statue =
        pickNode(root(), lumora::scene::ESNT_UNKNOWN, 0, vector3df(2, 0, 2), Box(-1, 0, -1, 1, 3, 1));
    care().AddLocateMarker(statue);
    ASSERT_EQ(care().GetLocateMarkers().size(), 1u);
    EXPECT_EQ(care().GetLocateMarkers()[0]->getParent(), statue.get());
    // The box reaches up to 3, so the marker sits at 3 - 1 = 2, relative to the statue it hangs
    // from.
    EXPECT_EQ(care().GetLocateMarkers()[0]->getPosition(), vector3df(0, 2, 0)) << "the box's top less 1";
    // Changed by hand so that leaving the mode has something to restore.
    care().SetCareIconsHidden(true);
    home_->ChangeMode(kEdit);
    EXPECT_TRUE(care().GetLocateMarkers().empty());
    // Clearing the list alone would not do: the marker must also be detached from the node it was
    // put on.
    EXPECT_TRUE(statue->getChildren().empty());
    EXPECT_TRUE(care().AreCareIconsShown());
}

} // namespace

namespace {

// Sends raw touch events through the gesture manager, so recognition, the camera's layer and the
// pan are tested together from touch to release.
TEST_F(CareModeTest, ADragAcrossEmptyGroundPansTheIslandCameraAndEndsWithItsLayer) {
    // Each move below covers 10, twice this distance, so the first one is already enough for a
    // drag.
    setFloat(ConstantId::DragDistance, 5);
    const NodePtr target = home_->GetCameraManager()->GetZoomCamera()->GetTarget();
    const vector3df before = target->getPosition();
    const size_t layers = gestures().GetLayerCount();
    twf::TouchEvent touch{};
    touch.type = twf::IET_TOUCHPAD_BEGAN;
    touch.x = 50;
    touch.y = 50;
    gestures().onEvent(touch);
    touch.type = twf::IET_TOUCHPAD_MOVED;
    for (int step = 1; step <= 5; ++step) {
        // The finger goes from 60 to 100 in steps of 10, while y stays at 50.
        touch.x = int16_t(50 + 10 * step);
        gestures().onEvent(touch);
    }
    // The pan is looked for after a camera update and before the release, while the drag still has
    // its layer.
    home_->GetCameraManager()->Update(16);
    EXPECT_GT(target->getPosition().getDistanceFrom(before), 0.1f);
    touch.type = twf::IET_TOUCHPAD_ENDED;
    gestures().onEvent(touch);
    // The release must take the drag's layer away again, or later touches would keep going to the
    // cameras.
    EXPECT_EQ(gestures().GetLayerCount(), layers);
}

} // namespace
