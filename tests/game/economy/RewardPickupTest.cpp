/*
 * Drives rewards from spawn to credit through a manager whose random draws and model loading are
 * replaced by lambdas, so results can be worked out by hand. A reward is split into queued
 * records, Update turns the queue into live nodes one per call, and a touch, old age or CollectAll
 * takes them from there. Soft currency reaches the profile as soon as its pickup is collected,
 * while experience waits until its flight to the monster arrives. Other tests leave the manager
 * out and call Apply or Pay directly to check balances, floating texts, tracking and the HUD
 * button. SetUp fixes the limits and zero balances that the expected numbers rest on.
 */
#include "support/game/EconomyFixture.h"

#include "core/audio/AudioEvent.h"
#include "core/input/TouchGesture.h"
#include "engine/camera/CameraEvent.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/ui/UiFlags.h"
#include "game/economy/Payments.h"
#include "game/economy/PickupObjectManager.h"
#include "game/economy/Rewards.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "lumora/core/EngineFactory.h"
#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/scene/SceneNodeTypes.h"
#include "support/AudioEventRecorder.h"
#include "support/RecordingVideoDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <optional>

namespace {

using gametest::EconomyFixture;
using lumora::core::vector3df;
using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;

// A node that reports the mesh type the pickups look for.
class MeshNode : public lumora::scene::CEmptySceneNode {
public:
    MeshNode() : CEmptySceneNode(0) {}
    // The loaded root is a plain empty node, so the search by type in meshOf passes over it and
    // ends at this child.
    uint32_t getType() const override { return lumora::scene::ESNT_DATABASE_MESH; }
};

// The lambdas given to the manager capture this and write to the members below, so the manager
// must not outlive the test object.
class RewardPickupTest : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        // Both start amounts are set before makeProfile, so the tests can compare balances with
        // the credited sums directly.
        setInt(ConstantId::StartSoftCurrency, 0);
        setInt(ConstantId::StartHardCurrency, 0);
        // Tests that need three pickups from a small amount lower the first two soft limits to 1.
        // These values are set anew for each test, so such a change stays local.
        setInt(ConstantId::SoftOnePickupLimit, 10);
        setInt(ConstantId::SoftTwoPickupsLimit, 20);
        setInt(ConstantId::SoftLargeModelLimit, 30);
        setInt(ConstantId::XpOnePickupLimit, 5);
        setInt(ConstantId::XpTwoPickupsLimit, 10);
        setString(ConstantId::SoftPickupModelSmall, "coin_small.bdae");
        setString(ConstantId::SoftPickupModelMedium, "coin_medium.bdae");
        setString(ConstantId::SoftPickupModelLarge, "coin_large.bdae");
        setString(ConstantId::SoftPickupModelHuge, "coin_huge.bdae");
        setString(ConstantId::HardCurrencyPickupModel, "crystal.bdae");
        setString(ConstantId::XpPickupModel, "star.bdae");
        setString(ConstantId::BonusXpPickupModel, "star_bonus.bdae");
        setString(ConstantId::PickupCollectFx, "");
        setFloat(ConstantId::ScatterDistanceMin, 1.0f);
        setFloat(ConstantId::ScatterDistanceMax, 2.0f);
        setFloat(ConstantId::PickupAutoCollectAge, 2.0f);
        setFloat(ConstantId::RewardTextHeight, 3.0f);
        makeProfile();
        mode_ = new gametest::RecordingGameMode(*game_, modeLog_);
        mode_->SetActiveInteractionMode(&care_);
        game_->SetGameMode(mode_);
        sounds_.emplace();
        // Tracked deltas and the auto-collect switch are reached through free or static functions
        // rather than through the manager, so a new manager does not reset them. Both are put in a
        // known state here because other tests change them.
        TrackingEvents::ClearResourceDeltas();
        SetAutoRewardCollectionAllowed(true);
        pickups_ = std::make_unique<PickupObjectManager>(nullptr);
        // With no draws queued the generator yields 0, so tests that don't care where a pickup
        // lands still run the same way each time.
        pickups_->SetRandom([this] {
            if (draws_.empty()) return 0;
            const int next = draws_.front();
            draws_.pop_front();
            return next;
        });
        // Stands in for reading a model file: it notes the path, which lets a test count the
        // pickups made, and returns a root with the mesh as its child, the shape that meshOf
        // searches.
        pickups_->SetModelLoader([this](const std::string& path) -> NodePtr {
            loads_.push_back(path);
            NodePtr root = new lumora::scene::CEmptySceneNode(0);
            root->addChild(new MeshNode());
            return root;
        });
    }
    // The manager goes first, while the game, its mode and the sound recorder still exist. The
    // recorder must be gone before the fixture takes down the application it was made after.
    void TearDown() override {
        pickups_.reset();
        game_->SetGameMode(nullptr);
        sounds_.reset();
        EconomyFixture::TearDown();
    }

    PlayerProfile& profile() { return *game_->GetPlayerProfile(); }
    MonsterInstancePtr monsterAt(const vector3df& position) {
        MonsterInstancePtr monster(new MonsterInstance(growingTemplate_));
        NodePtr node = new lumora::scene::CEmptySceneNode(0);
        node->setPosition(position);
        // The node has no parent and no scene that would refresh it, so its absolute position
        // would not follow setPosition without this call.
        node->updateAbsoluteTransformation();
        monster->SetSceneNode(node);
        return monster;
    }
    // Gives one amount per waiting pickup, in spawn order. Pickups already turned into nodes by
    // Update have left the queue and are not counted.
    std::vector<uint32_t> queuedAmounts() const {
        std::vector<uint32_t> amounts;
        for (const auto& record : pickups_->GetQueue())
            amounts.push_back(record.reward->GetAmount());
        return amounts;
    }
    NodePtr meshOf(const PickupObjectManager::LivePickup& pickup) const {
        return pickup.node->getSceneNodeFromType(lumora::scene::ESNT_DATABASE_MESH);
    }
    // Makes every queued pickup, one frame each.
    void createAll() {
        // Each Update makes one pickup, so the loop ends after as many calls as there are records.
        // The zero time step keeps the pickups at age 0, which the ageing test relies on.
        while (!pickups_->GetQueue().empty())
            pickups_->Update(0.0f);
    }
    size_t released() const {
        size_t count = 0;
        for (const std::string& name : sounds_->Names())
            count += name == "EVT_REWARD_RELEASED";
        return count;
    }

    std::optional<testsupport::AudioEventRecorder> sounds_; // made once the fixture's application is
    gametest::CallLog modeLog_;
    // A bare pointer to the mode handed to the game, kept so that tests can change its state kind
    // and close-up monster between cases.
    gametest::RecordingGameMode* mode_ = nullptr;
    gametest::PlainInteractionMode care_{1};
    std::unique_ptr<PickupObjectManager> pickups_;
    std::deque<int> draws_;
    std::vector<std::string> loads_;
    // Far from its first evolution: every experience reward is taken.
    std::shared_ptr<MonsterTemplate> growingTemplate_ = [] {
        auto made = std::make_shared<MonsterTemplate>("drake");
        made->SetStageExperience(MonsterTemplate::EGG, 1000);
        return made;
    }();
};

TEST_F(RewardPickupTest, RewardsChooseTheirPickupCountAndModel) {
    struct Case {
        RewardPtr reward;
        uint32_t pickups;
        const char* model;
    };
    // Count and model are worked out from the amount and the constants alone, so no manager is
    // needed.
    PickupObjectManager* none = nullptr;
    // The soft limits are 10, 20 and 30 here. The pickup count includes its limit: 10 is still one
    // pickup, 11 is two and 21 is three. The model does not: 9 is small, but 10 is already medium,
    // 21 is large and 30 is huge. Experience counts the same way with 5 and 10, so 5, 6 and 11
    // give one, two and three pickups. Its model follows the bonus flag and not the amount, and
    // hard currency stays one pickup even at 500.
    const Case cases[] = {
        {new SoftCurrencyReward(none, 9), 1, "coin_small.bdae"},
        {new SoftCurrencyReward(none, 10), 1, "coin_medium.bdae"},
        {new SoftCurrencyReward(none, 11), 2, "coin_medium.bdae"},
        {new SoftCurrencyReward(none, 21), 3, "coin_large.bdae"},
        {new SoftCurrencyReward(none, 30), 3, "coin_huge.bdae"},
        {new HardCurrencyReward(none, 500), 1, "crystal.bdae"},
        {new XpReward(none, 5, false), 1, "star.bdae"},
        {new XpReward(none, 6, true), 2, "star_bonus.bdae"},
        {new XpReward(none, 11, false), 3, "star.bdae"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.pickups, c.reward->GetPickupCount()) << c.reward->GetAmount();
        EXPECT_EQ(c.model, c.reward->GetPickupModel()) << c.reward->GetAmount();
        // A clone must carry more than the amount: a copy that lost the bonus flag would choose
        // star.bdae instead of star_bonus.bdae.
        const RewardPtr clone = c.reward->Clone();
        EXPECT_EQ(c.reward->GetAmount(), clone->GetAmount());
        EXPECT_EQ(c.reward->GetModelParameter(), clone->GetModelParameter());
        EXPECT_EQ(c.model, clone->GetPickupModel());
    }
}

TEST_F(RewardPickupTest, PaymentsPayWhatTheBalanceCovers) {
    // The balance equals the price, which pins the comparison as inclusive: 25 covers 25 and
    // leaves 0. The floating text shows the cost as a negative value.
    profile().softAccount.SetBalance(25);
    SoftCurrencyPayment exact(&profile(), 25);
    EXPECT_TRUE(exact.CanAfford());
    EXPECT_TRUE(exact.Pay(vector3df(1.0f, 2.0f, 3.0f)));
    EXPECT_EQ(0, profile().softAccount.GetBalance());
    ASSERT_EQ(1u, hud().GetFloatingTexts().GetEntries().size());
    EXPECT_EQ(FloatingTextKind::SoftCurrency, hud().GetFloatingTexts().GetEntries()[0].kind);
    EXPECT_EQ(-25, hud().GetFloatingTexts().GetEntries()[0].value);

    // One short of the price. A refused payment takes nothing, not even the 6 that are there, and
    // the text count stays at the 1 left by the payment above.
    profile().hardAccount.SetBalance(6);
    HardCurrencyPayment short_(&profile(), 7);
    EXPECT_FALSE(short_.CanAfford());
    EXPECT_FALSE(short_.Pay(vector3df()));
    EXPECT_EQ(6, profile().hardAccount.GetBalance());
    EXPECT_EQ(1u, hud().GetFloatingTexts().GetEntries().size()) << "no text for a refused payment";
}

TEST_F(RewardPickupTest, CollectedRewardsAreTrackedByWhereTheyWereCollected) {
    gametest::PlainInteractionMode edit{3}, zoom{2};
    const MonsterInstancePtr fighter = monsterAt(vector3df());
    fighter->SetInCombatTeam(true);
    // A case sets the game state, the view and the target, then names the one tracking kind that
    // should receive the 7.
    struct Case {
        const char* what;
        int32_t stateKind;
        InteractionMode* mode;
        RewardPtr reward;
        MonsterInstancePtr target;
        int32_t trackedKind; // 0: none
    };
    const Case cases[] = {
        {"care, no target", 0, &care_, new SoftCurrencyReward(nullptr, 7), nullptr, 32220},
        {"edit, no target", 0, &edit, new SoftCurrencyReward(nullptr, 7), nullptr, 0},
        {"visit in close-up", 1, &zoom, new HardCurrencyReward(nullptr, 7), nullptr, 32221},
        {"XP at a team monster", 0, &care_, new XpReward(nullptr, 7, false), fighter, 32222},
    };
    int32_t credited = 0;
    for (const Case& c : cases) {
        TrackingEvents::ClearResourceDeltas();
        mode_->kind = c.stateKind;
        mode_->SetActiveInteractionMode(c.mode);
        c.reward->Apply(c.target, vector3df());
        // All three kinds are read for every case, so a reward booked under the wrong kind fails
        // as well as one not booked. With trackedKind 0 no kind matches, and all three must stay
        // empty.
        for (int32_t kind : {32220, 32221, 32222}) {
            const TrackingEvents::ResourceDelta delta = TrackingEvents::GetResourceDelta(kind);
            // A reward changes only one of the three resources, so the sum is 7 or 0 whichever
            // resource it was.
            const int64_t sum = delta.soft + delta.hard + delta.experience;
            EXPECT_EQ(kind == c.trackedKind ? 7 : 0, sum) << c.what << " " << kind;
        }
        // Experience goes to the monster and not to an account. The three currency cases add up to
        // 21: 14 soft, including the untracked one collected in the edit view, and 7 hard.
        if (c.reward->GetKind() != RewardKind::Experience) credited += 7;
    }
    EXPECT_EQ(credited, profile().softAccount.GetBalance() + profile().hardAccount.GetBalance())
        << "tracked or not, every currency reward is credited";
    EXPECT_EQ(7u, fighter->GetXp());
}

// Only the home island's close-up of the very monster flashes its experience button.
TEST_F(RewardPickupTest, ExperienceForTheMonsterInTheHomeCloseUpFlashesItsXpButton) {
    constexpr char kXpButton[] = "monster_info.monsterBar.btn_xp";
    // The game holds its HUD by bare pointer, so the old one is deleted before being replaced by
    // one whose button has both labels to switch between.
    delete game_->hud;
    game_->hud = contractHud_.Make(
        gametest::gameHudClipsWith({testsupport::contractClip(kXpButton, {"idle", "activated"})}));
    gametest::PlainInteractionMode zoom{2};
    const MonsterInstancePtr shown = monsterAt(vector3df());
    const MonsterInstancePtr other = monsterAt(vector3df());
    struct Case {
        const char* what;
        int32_t stateKind;
        InteractionMode* mode;
        MonsterInstancePtr target;
        bool flashed;
    };
    // The first row meets all conditions, and each later row breaks exactly one of them: the
    // monster, the view, or the home state.
    const Case cases[] = {{"the zoomed monster at home", 0, &zoom, shown, true},
                          {"another monster", 0, &zoom, other, false},
                          {"the care view", 0, &care_, shown, false},
                          {"a visit's close-up", 1, &zoom, shown, false}};
    for (const Case& c : cases) {
        // Puts the label back before each case. Without it the flash from the first row would
        // still show in the rows that expect none.
        hud().PlayLabel(kXpButton, "idle");
        mode_->kind = c.stateKind;
        mode_->SetActiveInteractionMode(c.mode);
        mode_->zoomed = shown.get();
        RewardPtr reward = new XpReward(nullptr, 3, false);
        reward->Apply(c.target, vector3df());
        EXPECT_EQ(c.flashed ? "activated" : "idle", hud().GetClip(kXpButton).label) << c.what;
    }
    // The mode keeps a bare pointer to a monster that may go when this test body ends, while the
    // mode itself stays until TearDown.
    mode_->zoomed = nullptr;
}

TEST_F(RewardPickupTest, AnXpRewardWithoutAMonsterIsDropped) {
    const RewardPtr reward = new XpReward(nullptr, 4, false);
    // Apply has to cope with a null target for experience, since there is nobody to credit. It
    // must return without announcing a gain in a floating text.
    reward->Apply(nullptr, vector3df());
    EXPECT_TRUE(hud().GetFloatingTexts().GetEntries().empty());
}

TEST_F(RewardPickupTest, ARewardIsSplitWithTheRemainderFirst) {
    // With both limits at 1, an amount of 2 or more is split into three pickups.
    setInt(ConstantId::SoftOnePickupLimit, 1);
    setInt(ConstantId::SoftTwoPickupsLimit, 1);
    // Each pickup gets the amount divided by three, and the first also gets what is left over: 10
    // gives 3 + 1, 3, 3, and 2 gives 0 + 2, 0, 0. The parts add up to the original amount, and
    // pickups worth 0 are still queued and still sound.
    for (auto [amount, expected] :
         {std::pair<uint32_t, std::vector<uint32_t>>{10, {4, 3, 3}}, {2, {2, 0, 0}}}) {
        sounds_->events.clear();
        const RewardPtr reward = new SoftCurrencyReward(pickups_.get(), amount);
        reward->SpawnAtPoint(vector3df());
        EXPECT_EQ(expected, queuedAmounts()) << amount;
        EXPECT_EQ(3u, released()) << "one release sound per pickup";
        // Empties the queue, so that the next round's queuedAmounts sees only its own three
        // records.
        createAll();
    }
}

// The game's animators hold their nodes: a pickup still hopping, or rising once collected, must not keep
// itself alive after its manager.
TEST_F(RewardPickupTest, PickupsLandOnDiagonalsAwayFromTheCamera) {
    const boost::intrusive_ptr<lumora::scene::CSceneManager> scene =
        lumora::CEngineFactory::getInstance()->createSceneManager(new testsupport::RecordingVideoDriver(),
                                                                  nullptr);
    const boost::intrusive_ptr<lumora::scene::CCameraSceneNode> camera =
        new lumora::scene::CCameraSceneNode(0, vector3df(10.0f, 5.0f, 10.0f), vector3df(), false);
    camera->updateAbsoluteTransformation();
    scene->setActiveCamera(camera);
    PickupObjectManager pickups(scene.get());
    pickups.SetModelLoader([](const std::string&) { return NodePtr(new lumora::scene::CEmptySceneNode(0)); });
    // Three draws per pickup: one for the distance and one for the sign along each ground axis.
    // The distance runs from 1 to 2 in thousandths, so 500 gives 1.5, 0 gives 1 and 250 gives
    // 1.25. Here 60 and 90 give the positive direction, and 0 and 10 the negative one. The pickups
    // thus start at (1.5, 1.5), (-1, 1) and (-1.25, -1.25) before the camera is considered.
    std::deque<int> draws = {500, 60, 60, 0, 10, 90, 250, 0, 0};
    // This generator has no fallback for an empty deque, so the list above must hold every draw
    // the spawn makes.
    pickups.SetRandom([&] {
        const int next = draws.front();
        draws.pop_front();
        return next;
    });
    setInt(ConstantId::SoftOnePickupLimit, 1);
    setInt(ConstantId::SoftTwoPickupsLimit, 1);
    const MonsterInstancePtr monster = monsterAt(vector3df(0.0f, 0.0f, 0.0f));
    pickups.SpawnAtTarget(monster, new SoftCurrencyReward(&pickups, 9));
    // Landing points are already settled when the records are queued, so they can be read without
    // calling Update or making a node.
    std::vector<vector3df> landings;
    for (const auto& record : pickups.GetQueue())
        landings.push_back(record.landing);
    ASSERT_EQ(3u, landings.size());
    // 1.5 along both axes towards the camera, mirrored through the target; on the dividing line, kept;
    // away from the camera already, kept.
    const vector3df expected[] = {{-1.5f, 0.0f, -1.5f}, {-1.0f, 0.0f, 1.0f}, {-1.25f, 0.0f, -1.25f}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(expected[i].X, landings[i].X, 1e-5f) << i;
        EXPECT_EQ(0.0f, landings[i].Y) << i;
        EXPECT_NEAR(expected[i].Z, landings[i].Z, 1e-5f) << i;
        // Both axes use the same distance, and mirroring flips both signs, so a landing point
        // stays on a diagonal.
        EXPECT_FLOAT_EQ(std::fabs(landings[i].X), std::fabs(landings[i].Z)) << i;
    }
    scene->setActiveCamera(nullptr);
}

TEST_F(RewardPickupTest, OnePickupIsMadePerFrame) {
    setInt(ConstantId::SoftOnePickupLimit, 1);
    setInt(ConstantId::SoftTwoPickupsLimit, 1);
    (new SoftCurrencyReward(pickups_.get(), 30))->SpawnAtPoint(vector3df());
    // Three pickups of 10 are waiting, yet a call loads one model. This spreads the loading cost
    // of a large reward over several frames.
    pickups_->Update(0.1f);
    EXPECT_EQ(1u, loads_.size());
    EXPECT_EQ(1u, pickups_->GetLive().size());
    pickups_->Update(0.1f);
    EXPECT_EQ(2u, loads_.size());
    const NodePtr mesh = meshOf(pickups_->GetLive().front());
    // The pick bit sits on the mesh child and not on the root, as the mesh is the node a picker
    // returns and TryCollect receives.
    EXPECT_EQ(Reward::kCurrencyPickBit, mesh->getID());
    EXPECT_FLOAT_EQ(PickupObjectManager::kInitialScale, pickups_->GetLive().front().node->getScale().X);
}

TEST_F(RewardPickupTest, ADragOverThreePickupsCollectsEachThenReportsNoneLeft) {
    setInt(ConstantId::SoftOnePickupLimit, 1);
    setInt(ConstantId::SoftTwoPickupsLimit, 1);
    (new SoftCurrencyReward(pickups_.get(), 30))->SpawnAtPoint(vector3df());
    createAll();
    std::map<int16_t, NodePtr> meshes;
    int16_t x = 0;
    // Gives the three meshes the x positions 1, 2 and 3, so the picker below can find a pickup by
    // the touch's x alone.
    for (const auto& pickup : pickups_->GetLive())
        meshes[++x] = meshOf(pickup);
    pickups_->SetPicker([&](int16_t at, int16_t, int32_t mask) {
        EXPECT_EQ(PickupObjectManager::kPickMask, mask);
        return meshes.count(at) ? meshes[at] : nullptr;
    });
    // Drops the events sent while spawning, so the kinds checked below come from the drag only.
    recorder_->events.clear();
    TouchGesture drag;
    drag.type = twf::IET_TOUCHPAD_MOVED;
    drag.dragging = 1;
    const int32_t balances[] = {10, 20, 30};
    for (int16_t at = 1; at <= 3; ++at) {
        drag.x = at;
        EXPECT_EQ(1, pickups_->OnInput(&drag));
        // The 30 was split into three tens, and soft currency is credited within the same OnInput
        // call, so the balance grows by 10 with each step.
        EXPECT_EQ(balances[at - 1], profile().softAccount.GetBalance());
        // Kind 67 must be the latest event after the third pickup and not before, when others are
        // still lying. The count below also rules out an earlier one hidden behind later events.
        EXPECT_EQ(at == 3, recorder_->kinds().back() == 67) << at;
    }
    int kind67 = 0;
    for (int32_t kind : recorder_->kinds())
        kind67 += kind == 67;
    EXPECT_EQ(1, kind67);
    // The picker returns null for this x, and a drag that hits no pickup is left for others to
    // handle.
    drag.x = 9; // nothing there
    EXPECT_EQ(0, pickups_->OnInput(&drag));
    drag.dragging = 0;
    drag.x = 1;
    EXPECT_EQ(0, pickups_->OnInput(&drag)) << "a move that is no drag is not used";
    TouchGesture ended;
    ended.type = twf::IET_TOUCHPAD_ENDED;
    EXPECT_EQ(1, pickups_->OnInput(&ended));
}

TEST_F(RewardPickupTest, ExperienceIsCreditedWhenItsFlightEnds) {
    const MonsterInstancePtr monster = monsterAt(vector3df(4.0f, 0.0f, 0.0f));
    pickups_->SpawnAtTarget(monster, new XpReward(pickups_.get(), 5, false));
    createAll();
    // Taken before collecting, because TryCollect moves the pickup out of the live list and the
    // test still needs its node to report the arrival.
    const NodePtr node = pickups_->GetLive().front().node;
    EXPECT_EQ(Reward::kExperiencePickBit, meshOf(pickups_->GetLive().front())->getID());
    pickups_->TryCollect(meshOf(pickups_->GetLive().front()));
    EXPECT_EQ(0u, monster->GetXp()) << "still flying";
    EXPECT_EQ(1u, pickups_->GetCollected().size());
    pickups_->OnPickupArrived(node);
    EXPECT_EQ(5u, monster->GetXp());
    // The second call finds no collected pickup for this node and must do nothing, or the monster
    // would end up with 10.
    pickups_->OnPickupArrived(node); // the flight's callback runs again after the arrival
    EXPECT_EQ(5u, monster->GetXp());
}

TEST_F(RewardPickupTest, AZoomChangeRescalesOnlyLyingPickups) {
    (new SoftCurrencyReward(pickups_.get(), 5))->SpawnAtPoint(vector3df());
    (new SoftCurrencyReward(pickups_.get(), 5))->SpawnAtPoint(vector3df());
    createAll();
    // Two separate rewards of 5 stay one pickup each. One is collected and one left lying, so a
    // single event shows both outcomes.
    const NodePtr collected = pickups_->GetLive().front().node;
    pickups_->TryCollect(meshOf(pickups_->GetLive().front()));
    const float scale = 0.8f;
    uint32_t bits = 0;
    // The event carries its value as 32 raw bits, so the float is copied bit by bit. A plain
    // conversion would turn 0.8 into 0.
    std::memcpy(&bits, &scale, sizeof(bits));
    core::camera::CameraEvent zoom("zoomChanged", bits);
    // Sent without naming the manager, which has to be listening for camera events on its own.
    SendCameraEvent(zoom);
    EXPECT_FLOAT_EQ(0.8f, pickups_->GetLive().front().node->getScale().X);
    EXPECT_FLOAT_EQ(0.5f, collected->getScale().X);
    EXPECT_FLOAT_EQ(0.8f, pickups_->GetPickupScale());
}

TEST_F(RewardPickupTest, OldPickupsCollectThemselvesOnePerFrameUnlessPaused) {
    for (int i = 0; i < 2; ++i)
        (new SoftCurrencyReward(pickups_.get(), 5))->SpawnAtPoint(vector3df());
    createAll();
    // The age limit is 2 seconds and both pickups start at 0, so they are now 1.5 old and still
    // lie there.
    pickups_->Update(1.5f);
    EXPECT_EQ(2u, pickups_->GetLive().size());
    game_->GetCharacterUpdater().SetPaused(true);
    // Five seconds would be far past the limit, but paused time is not added. The ages stay at
    // 1.5, which is why the next step of 0.4 gives 1.9.
    pickups_->Update(5.0f);
    pickups_->TryCollect(meshOf(pickups_->GetLive().front()));
    EXPECT_EQ(2u, pickups_->GetLive().size()) << "nothing ages or collects while paused";
    game_->GetCharacterUpdater().SetPaused(false);
    pickups_->Update(0.4f);
    EXPECT_EQ(2u, pickups_->GetLive().size()) << "1.9 seconds old";
    // Both pickups are now 2.1 seconds old, yet only one goes per call. The next call takes the
    // other without any time passing.
    pickups_->Update(0.2f);
    EXPECT_EQ(1u, pickups_->GetLive().size());
    pickups_->Update(0.0f);
    EXPECT_EQ(0u, pickups_->GetLive().size());
    EXPECT_EQ(10, profile().softAccount.GetBalance());
    SetAutoRewardCollectionAllowed(false);
    (new SoftCurrencyReward(pickups_.get(), 5))->SpawnAtPoint(vector3df());
    createAll();
    pickups_->Update(10.0f);
    EXPECT_EQ(1u, pickups_->GetLive().size()) << "the switch is off";
}

// A hop, rise or flight animator holds its node: a state that goes with pickups in the air must let go
// of both.
TEST_F(RewardPickupTest, TheManagerLetsGoOfItsPickupsStillMoving) {
    const MonsterInstancePtr monster = monsterAt(vector3df(4.0f, 0.0f, 0.0f));
    pickups_->SpawnAtTarget(monster, new XpReward(pickups_.get(), 3, false));
    (new SoftCurrencyReward(pickups_.get(), 5))->SpawnAtPoint(vector3df());
    (new SoftCurrencyReward(pickups_.get(), 5))->SpawnAtPoint(vector3df());
    createAll();
    // The copies keep the nodes alive past the manager, so their reference counts can still be
    // read afterwards.
    std::vector<NodePtr> held;
    for (const auto& pickup : pickups_->GetLive())
        held.push_back(pickup.node);
    // TryCollect removes the pickup from the live list, so front() names a different one each
    // time: first the experience pickup, then a coin.
    pickups_->TryCollect(meshOf(pickups_->GetLive().front())); // flying
    pickups_->TryCollect(meshOf(pickups_->GetLive().front())); // rising
    pickups_->Update(0.0f);                                    // the third still hops
    pickups_.reset();
    // Taken by reference, as copying the pointer here would itself raise the count to 2.
    for (const NodePtr& node : held)
        EXPECT_EQ(1, node->getReferenceCount()) << "only this test holds it";
}

TEST_F(RewardPickupTest, CollectAllCreditsLyingFlyingAndQueuedRewardsOnce) {
    const MonsterInstancePtr monster = monsterAt(vector3df(4.0f, 0.0f, 0.0f));
    // Each amount is within the limit of 5, so each makes one pickup. The 3 will be in flight and
    // the 4 still lying when everything is collected.
    pickups_->SpawnAtTarget(monster, new XpReward(pickups_.get(), 3, false));
    pickups_->SpawnAtTarget(monster, new XpReward(pickups_.get(), 4, false));
    createAll();
    const NodePtr flying = pickups_->GetLive().front().node;
    pickups_->TryCollect(meshOf(pickups_->GetLive().front()));
    setInt(ConstantId::SoftOnePickupLimit, 100);
    (new SoftCurrencyReward(pickups_.get(), 6))->SpawnAtPoint(vector3df());
    pickups_->CollectAll();
    // The flying 3 and the lying 4 are both credited at once, without waiting for an arrival.
    EXPECT_EQ(7u, monster->GetXp());
    EXPECT_EQ(6, profile().softAccount.GetBalance());
    EXPECT_TRUE(pickups_->GetLive().empty());
    EXPECT_TRUE(pickups_->GetCollected().empty());
    EXPECT_TRUE(pickups_->GetQueue().empty());
    // The flight's callback can still come after CollectAll. Its record is gone from the collected
    // list, so the 3 must not be paid twice.
    pickups_->OnPickupArrived(flying);
    EXPECT_EQ(7u, monster->GetXp()) << "not again on arrival";
}

} // namespace
