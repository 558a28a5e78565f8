// The battle's powerups: their price, what a use costs and starts, and their cooldowns.
#include "CombatFixture.h"

#include "core/constants/ConstantsTable.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/scene/ColladaSceneLoader.h"
#include "game/data/FxManager.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/PowerupManager.h"
#include "game/data/templates/FxTemplate.h"
#include "game/economy/CampaignProgress.h"
#include "game/economy/Shop.h"
#include "game/monsters/PowerupDefinition.h"
#include "game/scriptedmodes/combat/PowerupStateMachine.h"
#include "lumora/ModelFileFixture.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

namespace {

using gametest::CombatFixture;

constexpr int32_t kHeal = 0;
constexpr int32_t kAttack = 1;
// This kind and the one below bound the closed range that powerupEvents() keeps, 40 to 43. A heal
// raises both ends of it: first the general kind, then its own.
constexpr int32_t kPowerupUsed = 40;
constexpr int32_t kHealUsed = 43;

// Prepares a battle of two fights in which the heal can be used at once: a copy and a heal machine
// in each slot, a known price factor and a fresh shop. The tests call UsePowerup() and read the
// outcome from the balance or the bag, the cooldown on heal_, the recorder's event kinds and the
// log of a slot's machine.
class CombatPowerupTest : public CombatFixture {
protected:
    void SetUp() override {
        // The base goes first, since everything below works on its game_, combat_ and files_.
        CombatFixture::SetUp();
        // The script must be in place before machine() passes its name to Init(). It logs the
        // events it gets, and heard() reads that log back.
        files_.Put("powerup.lua", gametest::kLoggingScript);
        Constant* factor = ConstantsTable::GetInstance().GetMutable(ConstantId::HealPowerupPriceFactor);
        // The constants table is a singleton, so the old factor is kept for TearDown(); otherwise
        // 1.5 would carry over into later tests.
        savedFactor_ = factor->GetFloat();
        factor->SetFloat(1.5f);
        // The game holds its shop by raw pointer, so the old one is deleted before it is replaced.
        // The tests of hardCashShopOpen start from this new shop.
        delete game_->shop;
        game_->shop = new Shop();
        combat_->SetFightCount(2);
        // These levels fix the price used throughout: 2 + 3 = 5, 5 x 5 = 25, 25 x 1.5 = 37.5,
        // charged as 37.
        const uint32_t levels[] = {2, 3};
        for (int32_t slot = 0; slot < 2; ++slot) {
            FightSlot& fighter = combat_->GetSlots()[size_t(slot)];
            fighter.combatCopy = makeMonster("copy" + std::to_string(slot), kMaxHitpoints);
            fighter.combatCopy->SetEvolutionLevel(levels[slot]);
            // Each fighter gets a machine of its own, bound to its own copy, so the logs tell
            // which slot an event reached.
            fighter.powerupMachines[kHeal] = machine("heal", fighter.combatCopy);
        }
        heal_ = PowerupDefinition::CreateCopy(
            *boost::intrusive_ptr<PowerupDefinition>(new PowerupDefinition("heal")));
        // The full length that a use puts into CooldownRemaining. Being well away from 0, it tells
        // a started cooldown from an untouched one.
        heal_->Cooldown = 10.0f;
        // A use needs both the definition and the availability flag;
        // ACoolingOrUnavailablePowerupDoesNothing takes away one at a time.
        combat_->SetPowerup(kHeal, heal_);
        combat_->SetPowerupAvailable(kHeal, true);
    }
    void TearDown() override {
        // Drops the observer a test may have set, so that events of later tests do not land in
        // this file's list.
        TrackingEvents::SetObserver(nullptr);
        ConstantsTable::GetInstance().GetMutable(ConstantId::HealPowerupPriceFactor)->SetFloat(savedFactor_);
        CombatFixture::TearDown();
    }
    // Builds a machine that can react to a start at once: the script is loaded, the copy and a
    // definition are attached, and the ready flag is set last. The definition is made anew here,
    // so what a test changes on heal_ does not change this one.
    std::shared_ptr<PowerupStateMachine> machine(const char* name, const MonsterInstancePtr& copy) {
        auto made = std::make_shared<PowerupStateMachine>();
        made->Init("powerup.lua");
        made->SetMonster(copy);
        made->SetPowerup(PowerupDefinition::CreateCopy(
            *boost::intrusive_ptr<PowerupDefinition>(new PowerupDefinition(name))));
        made->SetReadyToStart(true);
        return made;
    }
    // An empty result means that no event reached the slot's machine.
    std::string heard(int32_t slot) { return log(*combat_->GetSlots()[size_t(slot)].powerupMachines[kHeal]); }
    // The requirement events of powerup uses, without the accounts' own.
    std::vector<int32_t> powerupEvents() const {
        std::vector<int32_t> kinds;
        for (int32_t kind : recorder_->kinds())
            if (kind >= kPowerupUsed && kind <= kHealUsed) kinds.push_back(kind);
        return kinds;
    }
    CurrencyAccount& friendstones() { return game_->playerProfile->friendAccount; }
    // Puts the items in the bag and tells the shop what they hold. Both halves are needed: the bag
    // is given just a name, and the shop's item ties that name to the heal.
    void ownHealItems(int32_t count) {
        ShopItem item("healItem");
        item.AddContent("heal");
        game_->shop->AddItem(item);
        game_->playerProfile->GetInventory().Add("healItem", count);
    }

    float savedFactor_ = 0.0f;
    boost::intrusive_ptr<PowerupDefinition> heal_;
    gametest::StandInBattlefield field_;
};

TEST_F(CombatPowerupTest, ThePriceIsTheSquaredLevelSumTimesTheFactor) {
    EXPECT_EQ(combat_->PowerupPrice(kHeal), 37); // 25 x 1.5, cut
    // The factor belongs to the heal, so another index gives the bare square of 25.
    EXPECT_EQ(combat_->PowerupPrice(7), 25);
}

// The use's effect shows on every copy still standing.
TEST_F(CombatPowerupTest, FriendstonesBuyAUseThatStartsEveryStandingCopysMachine) {
    friendstones().SetBalance(40);
    heal_->text = "fx_heal";
    combat_->GetSlots()[0].combatCopy->GetSceneNodeRef()->setPosition({4.0f, 0.0f, 2.0f});
    // setPosition() changes the relative position; this brings the absolute one up to date, as the
    // test runs no scene pass before the use.
    combat_->GetSlots()[0].combatCopy->GetSceneNodeRef()->updateAbsoluteTransformation();
    combat_->GetSlots()[1].combatCopy->TakeDamage(kMaxHitpoints);
    combat_->UsePowerup(kHeal);
    const auto& effects = game_->effects.GetSpawnedEffects();
    // An ASSERT, because the next lines read effects[0], which must exist.
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].templateName, "fx_heal");
    EXPECT_EQ(effects[0].position, lumora::core::vector3df(4.0f, 0.0f, 2.0f));
    EXPECT_EQ(friendstones().GetBalance(), 3);
    EXPECT_FLOAT_EQ(heal_->CooldownRemaining, 10.0f);
    EXPECT_EQ(powerupEvents(), (std::vector<int32_t>{kPowerupUsed, kHealUsed}));
    EXPECT_EQ(combat_->GetPowerupsUsed(), 1);
    EXPECT_EQ(heard(0), "Powerup|Start|;");
    EXPECT_EQ(heard(1), "");
}

// 30 is 7 short of the price, so the use is refused as a whole: no cooldown, no event, no start.
// The requested currency 2 stands for friendstones here, where the recovery tests expect 1 for
// hard currency.
TEST_F(CombatPowerupTest, ShortOfFriendstonesTheStoreOpensOnTheirTabAndNothingIsSpent) {
    friendstones().SetBalance(30);
    combat_->UsePowerup(kHeal);
    EXPECT_EQ(friendstones().GetBalance(), 30);
    EXPECT_TRUE(game_->shop->hardCashShopOpen);
    EXPECT_EQ(game_->shop->requestedCurrency, 2);
    EXPECT_FLOAT_EQ(heal_->CooldownRemaining, 0.0f);
    EXPECT_TRUE(powerupEvents().empty());
    EXPECT_EQ(heard(0), "");
}

// A battle given up is over: a powerup asked for behind its defeat screen is neither used nor paid,
// whether the player pays with friendstones or with an item of the bag.
TEST_F(CombatPowerupTest, AGivenUpBattleTakesNoPowerupAndChargesNothing) {
    friendstones().SetBalance(40);
    ownHealItems(1);
    combat_->SurrenderFight();
    combat_->UsePowerup(kHeal);
    EXPECT_EQ(friendstones().GetBalance(), 40);
    EXPECT_EQ(game_->playerProfile->GetInventory().GetCount("healItem"), 1);
    EXPECT_FLOAT_EQ(heal_->CooldownRemaining, 0.0f);
    EXPECT_TRUE(powerupEvents().empty());
    EXPECT_EQ(combat_->GetPowerupsUsed(), 0);
    EXPECT_EQ(heard(0), "");
}

// The single item goes from 1 to 0 and the store stays shut. Such a use counts in
// GetPowerupsUsed() just like a bought one.
TEST_F(CombatPowerupTest, AnOwnedItemGoesFirstAndChargesNothing) {
    ownHealItems(1);
    combat_->UsePowerup(kHeal);
    EXPECT_EQ(game_->playerProfile->GetInventory().GetCount("healItem"), 0);
    EXPECT_FALSE(game_->shop->hardCashShopOpen);
    EXPECT_EQ(combat_->GetPowerupsUsed(), 1);
}

// The observer lambda captures nothing, so it needs a list it can reach by name. The list is a
// function static that outlives each case, which is why every case clears it first.
std::vector<std::pair<int32_t, std::vector<int32_t>>>& trackedUses() {
    static std::vector<std::pair<int32_t, std::vector<int32_t>>> uses;
    return uses;
}

// Every standing copy's use is tracked with what it cost; an owned item spent is tracked first, with
// the powerup's number, the item code of a powerup, the copy and the mission.
TEST_F(CombatPowerupTest, EachStandingCopysUseIsTrackedWithWhatItCost) {
    constexpr int32_t kPowerupUseTracked = 16, kOwnedUseTracked = 17;
    constexpr int32_t kHealNumber = 511, kDrakeNumber = 7001, kMission = 7;
    auto mission = boost::make_shared<MissionRecord>();
    mission->nodeId = "node7";
    mission->numericId = kMission;
    game_->campaign.AddMission(mission);
    // The tracked values carry the selected mission's numericId, 7, and not its nodeId, so a
    // mission must be selected before the use.
    game_->campaign.SelectMission("node7");
    template_->SetTrackingId(kDrakeNumber);
    heal_->dbValue = kHealNumber;
    game_->GetManagers().GetPowerupManager()->AddTemplate(new PowerupDefinition("heal"));
    combat_->GetSlots()[1].combatCopy->TakeDamage(kMaxHitpoints);
    TrackingEvents::SetEnabled(true);
    TrackingEvents::SetObserver([](int32_t id, const std::vector<int32_t>& values) {
        if (id == kPowerupUseTracked || id == kOwnedUseTracked) trackedUses().push_back({id, values});
    });
    struct Case {
        const char* name;
        int32_t owned;
        std::vector<std::pair<int32_t, std::vector<int32_t>>> tracked;
    };
    // Whole lists are compared, so an extra event or a swapped order fails. The bought use ends in
    // its cost of 37; with an item, event 17 comes first and the use after it costs 0.
    const Case cases[] = {{"bought", 0, {{kPowerupUseTracked, {kDrakeNumber, 2, kHealNumber, kMission, 37}}}},
                          {"owned",
                           1,
                           {{kOwnedUseTracked, {kHealNumber, 29299, 0, kDrakeNumber, 2, kMission}},
                            {kPowerupUseTracked, {kDrakeNumber, 2, kHealNumber, kMission, 0}}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trackedUses().clear();
        // The case before leaves a cooldown of 10 and a balance of 3. Without resetting both, the
        // next use would be refused or could not be paid.
        heal_->CooldownRemaining = 0.0f;
        friendstones().SetBalance(40);
        if (c.owned) ownHealItems(c.owned);
        combat_->UsePowerup(kHeal);
        EXPECT_EQ(trackedUses(), c.tracked);
    }
}

// Ahead of any battle each powerup's effect is made from the sample's model once, hidden and still, and
// the clearing lets it go.
TEST_F(CombatPowerupTest, EachPowerupsEffectIsMadeAheadUnseenAndTheClearingLetsItGo) {
    twf::Fs bundle;
    bundle.setBundlePath((environment_.bundlePath() + "/").c_str());
    boost::intrusive_ptr<lumoratest::ModelDevice> device(new lumoratest::ModelDevice(bundle));
    ColladaSceneLoader loader;
    loader.Init(device->getVideoDriver());
    auto fxManager = std::make_shared<FxManager>("FxManager");
    const std::pair<ConstantId, const char*> powerups[] = {{ConstantId::HealPowerupId, "heal"},
                                                           {ConstantId::AttackPowerupId, "strength"},
                                                           {ConstantId::ShieldPowerupId, "shield"}};
    std::vector<std::string> saved;
    // Builds the chain of names that leads to an effect: the constant holds the powerup's id, the
    // definition with that id names an effect in its text, and the FxManager keeps the template
    // under that name.
    for (const auto& [id, name] : powerups) {
        Constant* constant = ConstantsTable::GetInstance().GetMutable(id);
        // Saved in the order of powerups, so that the loop at the end can pair the two by index.
        saved.push_back(constant->GetString());
        constant->SetString(std::string("POWERUP_") + name);
        boost::intrusive_ptr<PowerupDefinition> definition(new PowerupDefinition(constant->GetString()));
        definition->text = std::string("fx_powerup_") + name;
        game_->GetManagers().GetPowerupManager()->AddTemplate(definition);
        const auto fx = FxTemplate::Create("map_ring");
        fx->SetName(definition->text);
        fx->SetModelPath(std::string("data/3D/fx/powerup_") + name + "/map_ring.bdae");
        fxManager->templates[definition->text] = fx;
    }
    FxInstanceManager* effects = &game_->effects;
    // The effects need their templates and the loader before Setup(), which is the call that makes
    // the instances.
    effects->Init(fxManager, &loader, nullptr);
    combat_->Setup(&field_);
    std::vector<std::string> made;
    for (const FxInstanceManager::InstancePtr& instance : effects->GetInstances()) {
        made.push_back(instance->GetTemplate()->GetName());
        EXPECT_FALSE(instance->GetSceneNodeRef()->isEffectivelyVisible()) << made.back();
        EXPECT_TRUE(instance->IsFinished()) << made.back();
    }
    EXPECT_EQ(made,
              (std::vector<std::string>{"fx_powerup_heal", "fx_powerup_strength", "fx_powerup_shield"}));
    // A step of no time is enough, because the instances count as finished from the start and need
    // not play out.
    effects->Update(0.0f);
    EXPECT_TRUE(effects->GetInstances().empty());
    // TearDown() restores just the price factor, so the three ids are put back here. The checks
    // above are EXPECTs, which do not leave the test, so this loop runs after a failed check too.
    for (size_t i = 0; i < saved.size(); ++i)
        ConstantsTable::GetInstance().GetMutable(powerups[i].first)->SetString(saved[i]);
}

// Neither a cooling powerup, nor an unavailable one, nor one the battle lacks is used.
TEST_F(CombatPowerupTest, ACoolingOrUnavailablePowerupDoesNothing) {
    friendstones().SetBalance(100);
    heal_->CooldownRemaining = 1.0f;
    combat_->UsePowerup(kHeal);
    heal_->CooldownRemaining = 0.0f;
    combat_->SetPowerupAvailable(kHeal, false);
    combat_->UsePowerup(kHeal);
    combat_->SetPowerupAvailable(kAttack, true);
    combat_->UsePowerup(kAttack);
    EXPECT_EQ(friendstones().GetBalance(), 100);
    EXPECT_TRUE(powerupEvents().empty());
    EXPECT_EQ(heard(0), "");
}

// Both slots hold a machine for the same powerup, so the silence of slot 1 shows that events are
// routed by the copy passed in. Slot 0 logs them in the order of the calls.
TEST_F(CombatPowerupTest, OnlyTheCopysOwnMachinesHearOfItsTurnsAndAttacks) {
    combat_->OnEndTurn(combat_->GetSlots()[0].combatCopy);
    combat_->OnEndAttack(combat_->GetSlots()[0].combatCopy);
    EXPECT_EQ(heard(0), "Combat|EndTurn|;Combat|EndAttack|;");
    EXPECT_EQ(heard(1), "");
}

// The script's step runs the cooldowns down by the game's time.
TEST_F(CombatPowerupTest, CooldownsRunDownByTheStepAndStopAtZero) {
    heal_->CooldownRemaining = 3.0f;
    files_.Put("combat.lua", gametest::kLoggingScript);
    // The script must be loaded before run() can call the API through it.
    combat_->Init("combat.lua");
    run(*combat_, "API_UpdatePowerupCooldowns(1)");
    EXPECT_FLOAT_EQ(heal_->CooldownRemaining, 2.0f);
    // While paused, the step of 1 leaves the 2 seconds as they are. Once resumed, a step of 5
    // against those 2 stops at 0 and does not reach -3.
    combat_->SetPaused(true);
    combat_->UpdatePowerupCooldowns(1.0f);
    EXPECT_FLOAT_EQ(heal_->CooldownRemaining, 2.0f);
    combat_->SetPaused(false);
    combat_->UpdatePowerupCooldowns(5.0f);
    EXPECT_FLOAT_EQ(heal_->CooldownRemaining, 0.0f);
}

} // namespace
