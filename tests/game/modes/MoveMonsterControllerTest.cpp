// Carrying a monster into a habitat slot, onto the ground or back, and the eggs of new monsters on
// the island's nests.
#include "game/HomeEditFixture.h"

#include "core/events/EventDispatcher.h"
#include "engine/ui/UsageTimers.h"
#include "game/modes/EditModeController.h"
#include "game/modes/NewItemPlacement.h"
#include "game/monsters/MonsterEvent.h"

#include "support/MonsterEventLog.h"
#include "support/TrackingRecorder.h"

#include <gtest/gtest.h>

namespace {

using lumora::core::vector3df;

// Carries a monster between two fire habitats and the open ground through MoveMonsterController,
// and places new monsters' eggs on nests through the island itself. A carry is a pick-up, a drag
// and a release at pixels worked out from ground points; the outcome is read from the monster's
// parent node, its habitat, the grid's flags, the sounds and one log shared by requirement and
// monster events. SetUp itself sends events, so order checks start from a named line of that log.
// The egg cases build on the same scene and add a shop item, a template and two nests.
constexpr uint32_t kFire = 2;

// Two 2 x 2 fire habitats with two slots each: the monster's den at (2.5, 0, 2.5), where it sits in
// the first slot, and another at (6.5, 0, 6.5). The log holds requirement events and monster events.
class MoveMonsterControllerTest : public gametest::HomeEditFixture {
protected:
    // The habitat template has to exist before the habitats are added, and the habitats before the
    // monster can be put into a slot. The listener is added first, so the log may already hold
    // lines from this set-up.
    void SetUp() override {
        HomeEditFixture::SetUp();
        EventDispatcher::GetInstance().AddListener(MonsterEvent::Type(), monsterListener_);
        addTemplate("den", IC_HABITAT, 2, 2)->AddHabitatElement(kFire);
        den_ = habitatAt(vector3df(2.5f, 0, 2.5f), denSlots_);
        otherDen_ = habitatAt(vector3df(6.5f, 0, 6.5f), otherSlots_);
        drake_->SetName("drake");
        drake_->SetElementType(kFire);
        monster_ = addMonster(drake_, vector3df(2, 0, 2));
        // The monster sits in a slot and not on the ground, so the cell it was added on must not
        // count as taken.
        grid().GetOrAddCell(2, 2).SetStateFlag(GSF_MONSTER_HERE, false);
        denSlots_[0]->addChild(monster_->GetSceneNode());
        // Zero is relative to the new parent, so the monster lands exactly on the slot; set before
        // addChild it would have meant the same numbers under the old parent.
        monster_->GetSceneNode()->setPosition(vector3df(0, 0, 0));
        monster_->GetSceneNode()->updateAbsoluteTransformation();
        monster_->SetHabitat(den_);
        mover_ = std::make_unique<MoveMonsterController>(collider_.get(), &grid(), &home_->GetLandTiles());
        // Bounds far wider than the scene, so no drag in these tests is cut short by them.
        mover_->SetBounds(vector3df(-100, 0, 100), vector3df(100, 0, -100));
    }
    // The mover holds plain pointers to the collider and the grid and goes before the base fixture
    // frees them. The dispatcher is a singleton and the listener is bound to this object, so it
    // has to be removed or a later event would call into a destroyed test.
    void TearDown() override {
        mover_.reset();
        monster_.reset();
        EventDispatcher::GetInstance().RemoveListener(MonsterEvent::Type(), monsterListener_);
        HomeEditFixture::TearDown();
    }
    // Occupies the grid and puts two slots half a unit to either side along x. For the den at
    // (2.5, 0, 2.5) they stand at (2, 2.5) and (3, 2.5), for the other one at (6, 6.5) and (7,
    // 6.5).
    ItemPtr habitatAt(const vector3df& position, std::vector<NodePtr>& slots) {
        ItemPtr habitat = addItem("den", position);
        habitat->OccupyGrid();
        slots = addSlots(habitat, {-0.5f, 0.5f});
        return habitat;
    }
    // The monster picked up, dragged over the point and released there.
    void carryTo(float x, float z) {
        mover_->PickUp(monster_.get());
        testsupport::InputInjector input(*mover_);
        // The result of 1 shows that the mover took the touch, both for the move and for the
        // release.
        EXPECT_EQ(input.Moved(pixel(x), pixel(z)), 1);
        EXPECT_EQ(input.Ended(pixel(x), pixel(z)), 1);
    }
    void OnMonsterEvent(MonsterEvent* event) { log_.push_back("monster " + std::to_string(event->kind)); }
    // Returns the log from the first line equal to the given one, that line included, and an empty
    // list when it never occurs. This cuts off whatever the set-up and the pick-up logged.
    std::vector<std::string> logAfter(const std::string& first) const {
        std::vector<std::string> rest;
        bool found = false;
        for (const std::string& line : log_) {
            found = found || line == first;
            if (found) rest.push_back(line);
        }
        return rest;
    }

    // Made once and kept, because the same listener has to be handed to RemoveListener as to
    // AddListener.
    GameEventListenerPtr monsterListener_ =
        MakeGameEventDelegate(this, &MoveMonsterControllerTest::OnMonsterEvent);
    std::shared_ptr<MonsterTemplate> drake_ = std::make_shared<MonsterTemplate>("drake");
    boost::intrusive_ptr<MonsterInstance> monster_;
    ItemPtr den_;
    ItemPtr otherDen_;
    std::vector<NodePtr> denSlots_;
    std::vector<NodePtr> otherSlots_;
    std::unique_ptr<MoveMonsterController> mover_;
};

TEST_F(MoveMonsterControllerTest, ASameElementHabitatTakesTheMonsterIntoTheNearestSlot) {
    // At x 6.6 the slots at 6 and 7 are 0.6 and 0.4 away, so the second slot wins even though the
    // first is free as well.
    carryTo(6.6f, 6.5f);

    EXPECT_EQ(monster_->GetSceneNode()->getParent(), otherSlots_[1].get()) << "(7, 6.5) is the nearer slot";
    EXPECT_EQ(monster_->GetHabitat(), otherDen_);
    EXPECT_EQ(soundsAmong({"EVT_MOVE_MONSTER_MATCHED", "EVT_MOVE_MONSTER_SUCCESS", "EVT_MOVE_MONSTER_FAIL"}),
              std::vector<std::string>{"EVT_MOVE_MONSTER_MATCHED"});
    EXPECT_EQ(logAfter("requirement 8"),
              (std::vector<std::string>{"requirement 8", "monster 4", "requirement 7"}));
    // The last event is requirement 7, and its texts name the monster first and the habitat
    // second.
    EXPECT_EQ(recorder_->events.back().text1, "drake");
    EXPECT_EQ(recorder_->events.back().text2, "den");
    EXPECT_FALSE(mover_->GetHighlightedHabitat());
    EXPECT_FALSE(mover_->GetMonster());
}

TEST_F(MoveMonsterControllerTest, AFullHabitatSendsTheMonsterBackToItsHomeSlot) {
    // A slot counts as taken once it has a child, so an empty node is enough to fill it. The
    // element still matches, which leaves the lack of room as the only reason to refuse.
    for (const NodePtr& slot : otherSlots_)
        slot->addChild(new lumora::scene::CEmptySceneNode(0));

    carryTo(6.5f, 6.5f);

    EXPECT_EQ(monster_->GetSceneNode()->getParent(), denSlots_[0].get());
    EXPECT_EQ(monster_->GetHabitat(), den_);
    EXPECT_EQ(soundsAmong({"EVT_MOVE_MONSTER_MATCHED", "EVT_MOVE_MONSTER_SUCCESS", "EVT_MOVE_MONSTER_FAIL"}),
              std::vector<std::string>{"EVT_MOVE_MONSTER_FAIL"});
    // Requirement 8 belongs to a successful move into a habitat and is missing here, while 7 is
    // sent although the drop failed.
    EXPECT_EQ(requirementsAmong({7, 8}), std::vector<int32_t>{7}) << "the habitat was under the drop";
    EXPECT_FALSE(mover_->GetHighlightedHabitat());
}

TEST_F(MoveMonsterControllerTest, FreeGroundTakesTheMonsterAndAnOccupiedCellRefusesIt) {
    carryTo(5, 1);
    EXPECT_FALSE(monster_->GetHabitat());
    EXPECT_EQ(monster_->GetSceneNode()->getAbsolutePosition(), vector3df(5, 0, 1));
    EXPECT_TRUE(grid().GetCell({5, 1}).HasStateFlag(GSF_MONSTER_HERE));

    // Stands on cell (1, 6) and takes it, so the second carry has to be refused and the first
    // one's place kept.
    const auto other = addMonster(drake_, vector3df(1, 0, 6));
    carryTo(1, 6);
    EXPECT_EQ(monster_->GetSceneNode()->getAbsolutePosition(), vector3df(5, 0, 1)) << "back to its start";
    EXPECT_TRUE(grid().GetCell({5, 1}).HasStateFlag(GSF_MONSTER_HERE));
    EXPECT_EQ(soundsAmong({"EVT_MOVE_MONSTER_SUCCESS", "EVT_MOVE_MONSTER_FAIL"}),
              (std::vector<std::string>{"EVT_MOVE_MONSTER_SUCCESS", "EVT_MOVE_MONSTER_FAIL"}));
}

TEST_F(MoveMonsterControllerTest, PlacingInHabitatDropsAnAdultWhereItStands) {
    // Takes the monster out of its slot by hand and leaves it loose under the root with no
    // habitat, the state in which the island is asked to settle it.
    denSlots_[0]->removeChild(monster_->GetSceneNode());
    root()->addChild(monster_->GetSceneNode());
    monster_->ClearHabitat();
    // (6, 7) lies on the other den's ground, which covers cells 6 and 7 both ways.
    monster_->GetSceneNode()->setPosition(vector3df(6, 0, 7));
    monster_->GetSceneNode()->updateAbsoluteTransformation();

    home_->PlaceMonsterInHabitat(monster_.get());

    EXPECT_EQ(monster_->GetHabitat(), otherDen_);
    EXPECT_EQ(monster_->GetSceneNode()->getParent(), otherSlots_[0].get()) << "the slot nearest the origin";
}

TEST_F(MoveMonsterControllerTest, AHabitatWhoseFreeSlotsAreAllOutOfReachHasNoRoom) {
    mover_->PickUp(monster_.get());
    // 200 units from the slots: their squared distance is past the reach of 10,000.
    mover_->Drop(vector3df(6, 0, 6), vector3df(200, 0, 200));
    mover_->OnDragEnd();
    EXPECT_EQ(monster_->GetSceneNode()->getParent(), denSlots_[0].get());
    EXPECT_EQ(soundsAmong({"EVT_MOVE_MONSTER_FAIL"}).size(), 1u);
}

TEST_F(MoveMonsterControllerTest, RemovingAHabitatPutsItsMonstersOnTheGroundUnderThem) {
    EditModeController editor(collider_.get(), &grid(), &home_->GetLandTiles());
    // Selling looks up the habitat's price, so the den needs a shop item first.
    addShopItem("den", 100, 0);
    editor.BeginEdit(den_, EditModeController::EA_MOVE);
    editor.SellSelectedItem();
    EXPECT_FALSE(monster_->GetHabitat());
    EXPECT_EQ(monster_->GetSceneNode()->getParent(), root());
    // The monster stood in the den's first slot at (2, 2.5); the half rounds up, so it comes to
    // stand on cell (2, 3) and marks it.
    EXPECT_EQ(monster_->GetSceneNode()->getAbsolutePosition(), vector3df(2, 0, 3)) << "(2, 2.5) rounded";
    EXPECT_TRUE(grid().GetCell({2, 3}).HasStateFlag(GSF_MONSTER_HERE));
}

// New monsters: eggs on the island's nests, bought with the shop item's prices.
class NewMonsterTest : public MoveMonsterControllerTest {
protected:
    // The template is registered under the same name as the shop item, since PlaceNewMonster gets
    // only that name. The item costs nothing in soft currency and 10 in hard.
    void SetUp() override {
        MoveMonsterControllerTest::SetUp();
        egg_->SetName("egg01");
        game_->GetManagers().GetMonsterManager()->templates["egg01"] = egg_;
        addShopItem("egg01", 0, 10);
        grid().GetOrAddCell(2, 5).MakeNestSpot();
        grid().GetOrAddCell(-1, 7).MakeNestSpot();
        // The drake of the base fixture is already among the instances, so new monsters are
        // counted from here.
        monstersBefore_ = game_->GetManagers().GetMonsterManager()->instances.size();
    }
    size_t newMonsters() const {
        return game_->GetManagers().GetMonsterManager()->instances.size() - monstersBefore_;
    }

    std::shared_ptr<MonsterTemplate> egg_ = std::make_shared<MonsterTemplate>("egg");
    size_t monstersBefore_ = 0;
};

// The nests are at (2, 5) and (-1, 7). The second one was added later but has the smaller x, so it
// is taken first.
TEST_F(NewMonsterTest, TheEggGoesOnTheNestOfTheSmallestX) {
    game_->playerProfile->hardAccount.SetBalance(10);
    EXPECT_FALSE(home_->HasNoFreeNest());

    EXPECT_TRUE(home_->PlaceNewMonster("egg01", NMP_BOUGHT));

    ASSERT_EQ(newMonsters(), 1u);
    boost::intrusive_ptr<MonsterInstance> egg;
    // The drake is the only other instance, so whatever is not the drake is the new egg.
    for (const auto& entry : game_->GetManagers().GetMonsterManager()->instances)
        if (entry.second.get() != monster_.get()) egg = dynamic_cast<MonsterInstance*>(entry.second.get());
    ASSERT_TRUE(egg);
    EXPECT_EQ(egg->GetTransform().getTranslation(), vector3df(-1, 0, 7));
    EXPECT_EQ(game_->playerProfile->hardAccount.GetBalance(), 0);
    EXPECT_EQ(requirementsAmong({14, 1}), (std::vector<int32_t>{14, 1}));
}

TEST_F(NewMonsterTest, ABoughtMonsterTracksItsPaidPriceAndOneFromTheBagItsAcquisition) {
    constexpr int32_t kPurchase = 8, kAcquired = 24851, kMonsterCode = 24881, kEggNumber = 77;
    egg_->SetNumericId(kEggNumber);
    game_->playerProfile->hardAccount.SetBalance(10);
    game_->shop->SetOpenedFrom(1);
    testsupport::TrackingRecorder tracking;
    EXPECT_TRUE(home_->PlaceNewMonster("egg01", NMP_BOUGHT));
    EXPECT_EQ(tracking.Of(kPurchase),
              (std::vector<std::vector<int32_t>>{{kEggNumber, kMonsterCode, 24885, 1, 10}}))
        << "the free soft price is not reported";
    EXPECT_EQ(game_->shop->GetOpenedFrom(), 0);
    // The purchase before it used up the balance of 10, so this also shows that a monster from the
    // bag is placed without being charged.
    EXPECT_TRUE(home_->PlaceNewMonster("egg01", NMP_FROM_BAG));
    EXPECT_EQ(tracking.Of(kAcquired),
              (std::vector<std::vector<int32_t>>{{kEggNumber, kMonsterCode, 0, 0, 0}}));
    EXPECT_EQ(tracking.Of(kPurchase).size(), 1u);
}

// A new egg is announced as added (which takes its nest where it has a model). A bought one ends the
// shop's usage time; bought from the close-up, the close-up's time starts.
TEST_F(NewMonsterTest, EachEggIsAnnouncedAndABoughtOneMovesTheUsageTimeOnFromTheShop) {
    // Enough for the two bought eggs at 10 each; the one from the bag between them costs nothing.
    // Three eggs fit on two nests because these have no model and so leave their nest free.
    game_->playerProfile->hardAccount.SetBalance(20);
    UsageTimers& timers = game_->GetUsageTimers();
    testsupport::MonsterEventLog events;
    timers.Start(2);
    EXPECT_TRUE(home_->PlaceNewMonster("egg01", NMP_BOUGHT));
    EXPECT_EQ(events.kinds, std::vector<int32_t>{MonsterEvent::ADDED});
    EXPECT_FALSE(timers.IsRunning(2));
    EXPECT_FALSE(timers.IsRunning(1)) << "bought from the care view";

    // Started again because the purchase above stopped it; otherwise the check after the bag egg
    // would prove nothing.
    timers.Start(2);
    EXPECT_TRUE(home_->PlaceNewMonster("egg01", NMP_FROM_BAG));
    EXPECT_EQ(events.kinds, (std::vector<int32_t>{MonsterEvent::ADDED, MonsterEvent::ADDED}));
    EXPECT_TRUE(timers.IsRunning(2)) << "taken from the bag, not bought";

    gametest::PlainInteractionMode zoom{2};
    home_->SetActiveInteractionMode(&zoom);
    EXPECT_TRUE(home_->PlaceNewMonster("egg01", NMP_BOUGHT));
    EXPECT_FALSE(timers.IsRunning(2));
    EXPECT_TRUE(timers.IsRunning(1)) << "bought from the close-up";
    // The mode is a local object, so the island must forget it before the test ends. The timer
    // started by the purchase is stopped for the same reason of leaving nothing behind.
    home_->SetActiveInteractionMode(nullptr);
    timers.Stop(1);
}

TEST_F(NewMonsterTest, NoFreeNestOrACoinShortCreatesAndChargesNothing) {
    // One short of the price of 10, with both nests free, so only the money can stop the purchase.
    game_->playerProfile->hardAccount.SetBalance(9);
    EXPECT_FALSE(home_->PlaceNewMonster("egg01", NMP_BOUGHT));
    EXPECT_EQ(newMonsters(), 0u);
    EXPECT_EQ(game_->playerProfile->hardAccount.GetBalance(), 9);
    EXPECT_EQ(soundsAmong({"EVT_SPEND_OUTOFCASH", "EVT_EGG_ONMAP"}),
              std::vector<std::string>{"EVT_SPEND_OUTOFCASH"});

    // Now the money is enough and both nests are marked as taken, so only the missing nest can
    // stop it. The balance must stay at 10: nothing may be charged before a nest is found.
    game_->playerProfile->hardAccount.SetBalance(10);
    grid().GetOrAddCell(2, 5).SetStateFlag(GSF_MONSTER_HERE, true);
    grid().GetOrAddCell(-1, 7).SetStateFlag(GSF_MONSTER_HERE, true);
    EXPECT_TRUE(home_->HasNoFreeNest());
    EXPECT_FALSE(home_->PlaceNewMonster("egg01", NMP_BOUGHT));
    EXPECT_EQ(newMonsters(), 0u);
    EXPECT_EQ(game_->playerProfile->hardAccount.GetBalance(), 10);
}

} // namespace

namespace {

TEST_F(MoveMonsterControllerTest, AnInitializedAdultDropsIntoTheSlotOfTheHabitatUnderItNearestToIt) {
    // From (7, 6) the slot at (7, 6.5) is 0.5 away and the one at (6, 6.5) about 1.12. The first
    // slot is nearer to the origin, so landing in the second shows that the distance is taken from
    // the monster.
    const auto settler = addMonster(drake_, vector3df(7, 0, 6));
    settler->Initialize();
    EXPECT_EQ(settler->GetHabitat(), otherDen_);
    ASSERT_TRUE(settler->GetSceneNode());
    EXPECT_EQ(settler->GetSceneNode()->getParent(), otherSlots_[1].get()) << "the slot at (7, 6.5)";
}

} // namespace
