/*
 * Checks a need from its template file to its end: costs and rewards are built from the XML, a
 * start takes the payment, status events report each change, and a saved need is restored without
 * a second charge. The fixture puts the file in place, loads it as a template and only then lets
 * tests create needs, because a need reads its costs when constructed. A log collects the states
 * sent while the tests run. The last test hands the same status event to a Lua script.
 */
#include "MonsterRoundTrip.h"
#include "support/game/EconomyFixture.h"

#include "core/memory/GameNew.h"
#include "engine/save/SaveArchive.h"
#include "game/behaviors/NeedBehaviour.h"
#include "game/behaviors/NeedStatusEvent.h"
#include "game/data/MonsterManager.h"
#include "game/data/TemplateManagers.h"
#include "game/data/items/ItemInstance.h"
#include "game/data/items/ItemTemplate.h"
#include "game/data/templates/NeedTemplate.h"
#include "game/economy/Payments.h"
#include "game/economy/Rewards.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "lumora/scene/EmptySceneNode.h"
#include "support/EncipheredFiles.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::modes::events::NeedStatusEvent;

constexpr char kNeedPath[] = "needs/wash/info.xml";
// The amounts cover the edge cases: 10.7 experience is cut to 10, and the hard currency reward of
// 0 yields no reward at all. Starting costs 20 soft currency and accelerating costs 3 hard
// currency.
constexpr char kNeedFile[] = R"(<root><description guid="wash01" name="wash" type="need"/><need>
    <translate value="1"/><itemSelectType value="soap"/><needSelectClass value="hygiene"/>
    <characterAnim guid="wash"/><duration value="30"/>
    <rewards><reward type="xp" value="10.7"/><reward type="softcurrency" value="7"/>
      <reward type="hardcurrency" value="0"/></rewards>
    <requirements><requirement type="softcurrency" value="20"/></requirements>
    <accelerate><requirement type="hardcurrency" value="3"/></accelerate></need></root>)";

// A minimal need for the template wash01, which must be registered before one is constructed. It
// counts refused starts, so a test can tell whether a payment was asked for and turned down.
class WashNeed : public NeedBehaviour {
public:
    WashNeed() : NeedBehaviour("wash01") { BuildPayments(); } // as the care actions do
    const char* GetName() const override { return "WashNeed"; }
    void OnStartRefused() override { ++refusals; }
    int refusals = 0;
};

// Loading a monster creates its saved behaviours by class name, so the name here has to equal what
// GetName returns. As a namespace-level constant it is registered before the first test runs.
const ClassRegistration washRegistration("WashNeed",
                                         [] { return static_cast<SaveableObject*>(GAME_NEW WashNeed); });

// The states of the need-status events sent while it lives.
class StatusLog : public twf::EventReceiver {
public:
    explicit StatusLog(twf::EventManager& events) : events_(events) {
        // The event's type number is obtained from the manager at run time, so it is looked up
        // once here and compared in onEvent.
        type_ = uint16_t(NeedStatusEvent::GetType(events));
        events_.addEventReceiver(this, 0, {});
    }
    // Needs the event manager to be alive still, so the log must be destroyed before the game is.
    ~StatusLog() override { events_.removeEventReceiver(this); }
    StatusLog(const StatusLog&) = delete;
    StatusLog& operator=(const StatusLog&) = delete;
    bool onEvent(twf::CoreEvent& event) override {
        // Other events come through the same manager, so the type is compared before the cast,
        // which does no check of its own.
        if (event.type == type_) states.push_back(static_cast<const NeedStatusEvent&>(event).state);
        return false;
    }
    std::vector<int32_t> states;

private:
    twf::EventManager& events_;
    uint16_t type_ = 0;
};

class NeedBehaviourTest : public gametest::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        // Enough for one start at 20 but not for two: 10 remain after the first, so a second
        // charge could not go unnoticed.
        makeProfile().softAccount.SetBalance(30);
        files_.Put(kNeedPath, kNeedFile);
        auto wash = NeedTemplate::Create("wash");
        ASSERT_TRUE(wash->Load(kNeedPath));
        // The template must carry the same name as its key in the manager, the one WashNeed asks
        // for.
        wash->SetName("wash01");
        game_->GetManagers().GetNeedManager()->templates.emplace("wash01", wash);
        drake_->SetElementType(3);
        monster_ = new MonsterInstance(drake_);
        monster_->SetSceneNode(new lumora::scene::CEmptySceneNode(0));
        status_ = std::make_unique<StatusLog>(game_->getEventManager());
    }
    void TearDown() override {
        // The log goes first: it has to unregister while the event manager exists, and it need not
        // hear the behaviours being removed.
        status_.reset();
        monster_->RemoveAllBehaviours();
        monster_.reset();
        game_->GetManagers().ClearInstances();
        game_->GetManagers().ClearTemplates();
        EconomyFixture::TearDown();
    }
    int32_t soft() { return game_->GetPlayerProfile()->softAccount.GetBalance(); }
    // Registers a decoration and places one instance of it. Its bonus is for hygiene, the
    // needSelectClass of the template file, so it applies to the wash need.
    void addDecoration(int32_t happiness) {
        auto statue = ItemTemplate::Create("statue");
        statue->SetName("statue01");
        statue->SetCategory(IC_DECORATION);
        statue->AddDecorationBonus("hygiene", happiness);
        ItemManager& items = *game_->GetManagers().GetItemManager();
        items.templates.emplace("statue01", statue);
        items.CreateInstance("statue01", lumora::core::matrix4());
    }
    // Moves the monster into a new habitat in place of the one it had. The bonus counts only if
    // the element equals the monster's, which SetUp makes 3.
    void liveIn(uint32_t element, int32_t bonus) {
        auto hut = ItemTemplate::Create("hut");
        hut->AddHabitatElement(element);
        hut->SetHabitatExperienceBonus(bonus);
        monster_->SetHabitat(new ItemInstance(hut));
    }
    // Keeps the order of the rewards, so a test can tell the template's own amount, which comes
    // first, from the bonus after it.
    std::vector<uint32_t> xpAmounts(const Behaviour& need) const {
        std::vector<uint32_t> amounts;
        for (const auto& reward : need.GetRewards())
            if (reward->GetKind() == RewardKind::Experience) amounts.push_back(reward->GetAmount());
        return amounts;
    }

    gametest::InstalledEncipheredFiles files_;
    std::shared_ptr<MonsterTemplate> drake_ = std::make_shared<MonsterTemplate>("drake");
    MonsterInstancePtr monster_;
    std::unique_ptr<StatusLog> status_;
};

TEST_F(NeedBehaviourTest, TheTemplatesCostsAndRewardsBecomePaymentsAndRewards) {
    const boost::intrusive_ptr<WashNeed> need(new WashNeed());
    // The costs are there since the constructor; the rewards come only with this call. The need is
    // on no monster yet, so no bonus is added.
    need->BuildTemplateRewards();
    ASSERT_EQ(1u, need->GetStartCosts().size());
    EXPECT_EQ(20, need->GetStartCosts()[0]->GetAmount());
    ASSERT_EQ(1u, need->GetAccelerateCosts().size());
    EXPECT_EQ(3, need->GetAccelerateCosts()[0]->GetAmount());
    ASSERT_EQ(2u, need->GetRewards().size()) << "the entry of 0 gives nothing";
    EXPECT_EQ(std::vector<uint32_t>{10}, xpAmounts(*need)) << "truncated";
    EXPECT_EQ(RewardKind::SoftCurrency, need->GetRewards()[1]->GetKind());
    ASSERT_EQ(1u, recorder_->events.size());
    EXPECT_EQ(18, recorder_->events[0].kind);
    EXPECT_EQ("hygiene", recorder_->events[0].text1);
    EXPECT_EQ(10, recorder_->events[0].number2);
}

TEST_F(NeedBehaviourTest, DecorationsAndAHabitatOfTheMonstersElementAddABonusReward) {
    addDecoration(3);
    liveIn(3, 2);
    const boost::intrusive_ptr<WashNeed> need(new WashNeed());
    monster_->AddBehaviour(need);
    need->BuildTemplateRewards();
    // The bonus is a single reward of its own: 3 from the decoration and 2 from the habitat make
    // 5, next to the template's 10.
    EXPECT_EQ((std::vector<uint32_t>{10, 5}), xpAmounts(*need));
    ASSERT_FALSE(recorder_->events.empty());
    EXPECT_EQ(15, recorder_->events.back().number2) << "the amount and the bonus";

    liveIn(4, 2); // another element
    // Building again replaces the earlier rewards instead of adding to them, or the list would
    // hold four amounts.
    need->BuildTemplateRewards();
    EXPECT_EQ((std::vector<uint32_t>{10, 3}), xpAmounts(*need)) << "the decorations alone";
}

TEST_F(NeedBehaviourTest, TheStatusEventsFollowTheNeedAndAnAbortGrantsNothing) {
    const boost::intrusive_ptr<WashNeed> need(new WashNeed());
    need->BuildTemplateRewards();
    monster_->AddBehaviour(need);
    need->SetState(Behaviour::InProgress);
    EXPECT_TRUE(need->IsStarted());
    EXPECT_FALSE(hud().IsClipEnabled("monster_info.monsterBar.miniShop")) << "the mini shop folds up";
    const std::vector<std::string> calls = gametest::ContractHud::Calls(hud());
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ("monster_info.monsterBar.miniShop.collapse()", calls.back());
    need->Abort();
    // State 0 is sent before the start, 1 when the need is in progress and 3 when it is aborted.
    EXPECT_EQ((std::vector<int32_t>{0, 1, 3}), status_->states);
    EXPECT_TRUE(monster_->GetBehaviours().empty());
}

TEST_F(NeedBehaviourTest, ASavedRunningNeedLoadsRunningChargedOnceWithItsFullDuration) {
    const boost::intrusive_ptr<WashNeed> need(new WashNeed());
    // Set by hand, because the duration is the value the loaded need is compared with.
    need->SetDuration(30.0f);
    need->SetItemId("soap01");
    monster_->AddBehaviour(need);
    need->SetState(Behaviour::InProgress);
    EXPECT_EQ(10, soft()) << "paid once at the start";
    // Leaves 18 of the 30 seconds. The loaded need starts over at 30, so the time already run is
    // not carried through a save.
    need->Update(12.0f);
    const MonsterInstancePtr loaded = gametest::roundTrip(*monster_, drake_);
    ASSERT_TRUE(loaded);
    // Drops the states sent so far, so that the list checked below holds only what Initialize
    // sends.
    status_->states.clear();
    loaded->Initialize();
    ASSERT_EQ(1u, loaded->GetBehaviours().size());
    auto* restored = dynamic_cast<WashNeed*>(loaded->GetBehaviours()[0].get());
    ASSERT_NE(nullptr, restored);
    EXPECT_EQ(Behaviour::InProgress, restored->GetState());
    EXPECT_TRUE(restored->IsStarted());
    // With 10 left and a price of 20, a second attempt to pay would have been refused and counted
    // here.
    EXPECT_EQ(0, restored->refusals) << "not asked to pay again";
    EXPECT_EQ(10, soft()) << "charged once";
    EXPECT_FLOAT_EQ(30.0f, restored->GetRemaining()) << "the full duration";
    EXPECT_EQ("soap01", restored->GetItemId());
    EXPECT_EQ((std::vector<int32_t>{0, 1}), status_->states);
    // This monster is not the fixture's, so TearDown would not take its behaviours off.
    loaded->RemoveAllBehaviours();
}

} // namespace

namespace {

TEST_F(NeedBehaviourTest, TheStatusEventReachesTheScriptsAsATableOfTheNeedItsStateAndTheMonster) {
    const boost::intrusive_ptr<NeedInstance> need = new NeedInstance(std::dynamic_pointer_cast<NeedTemplate>(
        game_->GetManagers().GetNeedManager()->templates.at("wash01")));
    // The deleter closes the Lua state even when a failed ASSERT leaves the test early.
    const std::unique_ptr<lua_State, void (*)(lua_State*)> owned(luaL_newstate(), lua_close);
    lua_State* script = owned.get();
    luaL_openlibs(script);
    // 7 is a state without a name; the script then gets an empty string rather than a missing
    // field, which the concatenation would fail on.
    for (const auto& [state, name] :
         {std::pair<int32_t, const char*>{1, "InProgress"}, {3, "Aborted"}, {7, ""}}) {
        SCOPED_TRACE(state);
        NeedStatusEvent(monster_.get(), need.get(), state).ExportToScript(script);
        ASSERT_EQ(lua_gettop(script), 1);
        ASSERT_EQ(luaL_loadstring(script, R"(local e = ...
            return table.concat({e.id, "[" .. e.state .. "]", e.model.id, e.model.type, e.monster.id}, ","))"),
                  0);
        // lua_pcall expects the function below its argument, but the table was pushed first, so
        // the loaded chunk is moved beneath it.
        lua_insert(script, -2);
        ASSERT_EQ(lua_pcall(script, 1, 1, 0), 0) << lua_tostring(script, -1);
        EXPECT_EQ(std::string(lua_tostring(script, -1)),
                  need->GetName() + ",[" + name + "],wash01,hygiene," + monster_->GetName());
        // Removes the result, so the next round starts with an empty stack and the check for
        // exactly one value holds again.
        lua_pop(script, 1);
    }
}

} // namespace
