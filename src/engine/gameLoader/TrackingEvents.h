#pragma once

#include <cstdint>
#include <string>
#include <vector>

class UsageTimers;

// The game's tracking events. The tracking server is a setting that points nowhere by default; the
// events are counted in the queue that a reachable server would receive.
class TrackingEvents {
public:
    static void Init(int32_t mode);
    static void Shutdown();
    static void Tick(int32_t elapsedMs);
    static void SaveQueue();
    // Both carry the usage report's counters in whole seconds (5 the session, 1 close-ups, 2 the shop,
    // 3 the inbox), which then start again from 0. The game started with or without a save, the
    // seconds away and the player level (0 before the profile is loaded).
    static void TrackGameStart(bool hasSave, float timeAway, int32_t playerLevel, UsageTimers& usage);
    // The player came back after the whole seconds away, at the level.
    static void TrackResume(int32_t secondsAway, int32_t playerLevel, UsageTimers& usage);
    static void TrackVisit();
    // A pack download: type 0 started (value 0), 3 installed (value 100). Any thread may call it.
    static void TrackPackDownload(const std::string& packName, int32_t type, int32_t value);
    // A care action started: the monster template's number, its evolution level, the shop item and
    // its soft and hard prices, each price only when above 0.
    static void TrackCareAction(int32_t monsterNumber, int32_t level, const std::string& shopItem,
                                int32_t soft, int32_t hard);
    // An egg hatched, or a monster reached a level: the template's number and the evolution level.
    static void TrackHatching(int32_t monsterNumber, int32_t level);
    static void TrackMonsterLevelUp(int32_t monsterNumber, int32_t level);
    // The player reached a level: the level and both balances, and what the island holds then.
    struct PlayerStanding {
        int32_t level = 0;
        int32_t soft = 0;
        int32_t hard = 0;
    };
    static void TrackLevelUp(const PlayerStanding& player, int32_t monsters, int32_t habitats,
                             int32_t decorations, int32_t coinMakers, int32_t expansions);
    // The player named a monster: the template's number and the evolution level.
    static void TrackMonsterRename(int32_t monsterNumber, int32_t level);
    // A battle's fights and the battle itself: a fight's copy by its template's number and evolution
    // level, in the mission of the number; a battle's start with the mission's kind (1 an encounter),
    // the battles played and the recoveries bought before it; its end with the outcome's code, the
    // whole seconds it lasted, the critical buttons shown and hit, the rewards, the revive offers and
    // the powerups used.
    static void TrackFightStart(int32_t templateNumber, int32_t level, int32_t missionNumber);
    static void TrackBattleStart(bool encounter, int32_t missionNumber, int32_t battlesPlayed,
                                 int32_t recoveriesBought);
    struct BattleEnd {
        bool encounter = false;
        int32_t missionNumber = 0;
        int32_t outcome = 0;
        int32_t seconds = 0;
        int32_t criticalButtonsShown = 0;
        int32_t criticalHits = 0;
        int32_t softReward = 0;
        int32_t xpReward = 0;
        int32_t reviveOffers = 0;
        int32_t powerupsUsed = 0;
    };
    static void TrackBattleEnd(const BattleEnd& end);
    // A monster's rest after a battle bought off: its template's number, evolution level, the mission's
    // number (0 without one) and the hard currency paid.
    static void TrackRecoveryBought(int32_t templateNumber, int32_t level, int32_t missionNumber,
                                    int32_t cost);
    // A battle powerup used on a fighting copy (its template's number and evolution level), by the
    // powerup's number, in the mission of the number, with what the use cost (0 for an owned one).
    static void TrackPowerupUsed(int32_t templateNumber, int32_t level, int32_t powerupNumber,
                                 int32_t missionNumber, int32_t charged);
    // An owned powerup item spent on a fighting copy: the powerup's number with the code of a powerup
    // and no free flag, then the copy's template number and evolution level and the mission's number.
    static void TrackOwnedPowerupUsed(int32_t powerupNumber, int32_t templateNumber, int32_t level,
                                      int32_t missionNumber);
    // A lottery gift granted at a level with the level's cost: a currency or XP gift gives one record
    // per positive amount, any other gift one record of the item.
    static void TrackLotteryGift(int32_t level, int32_t trackingId, int32_t soft, int32_t hard,
                                 int32_t friendAmount, int32_t experience, int32_t cost);
    // The island's items and monsters, by their tracking number and the code of their kind: a price
    // paid in one currency (0 soft, 1 hard) in a shop opened from the origin (-1 unknown), a refund
    // of a sale in both currencies, and one got without a purchase.
    static void TrackPurchase(int32_t itemNumber, int32_t code, int32_t origin, int32_t currency,
                              int32_t amount);
    static void TrackSale(int32_t itemNumber, int32_t code, int32_t soft, int32_t hard);
    // A land tile bought: the tiles bought before it, the currency (0 soft, 2 friend points), the price.
    static void TrackLandPurchase(int32_t expansionsBefore, int32_t currency, int32_t price);
    // Every caller passes these five in this order: a powerup taken from the player's stock is its
    // number, its kind's code, free, price 0 and currency 0 (its monster is not a price).
    static void TrackItemAcquired(int32_t itemNumber, int32_t code, bool free, int32_t price,
                                  int32_t currency);
    // Goals: started, completed (seconds taken, rewards), a task skipped for hard currency.
    static void TrackGoalStarted(int32_t goalNumber);
    static void TrackGoalCompleted(int32_t goalNumber, int32_t seconds, int32_t soft, int32_t xp);
    static void TrackGoalSkipped(int32_t goalNumber, int32_t trackingValue, int32_t price);
    // An achievement tier paid (tiers 0 to 2; another tier sends nothing).
    static void TrackAchievementTier(int32_t trackingId, int32_t tier, int32_t soft, int32_t hard);
    // A free-cash reward of kind 0 (a rewarded video), 1 or 2 with its value; another kind sends nothing.
    static void TrackFreeCashReward(int32_t type, int32_t value);
    // Values in the order code, first, second, seconds, third, fourth.
    static void TrackTutorialProgress(int32_t code, int32_t seconds, int32_t first, int32_t second,
                                      int32_t third, int32_t fourth);
    // A social action (35402 a like) on a provider (by bit).
    static void TrackSocialAction(int32_t provider, int32_t action, int32_t value);
    // The hard-currency shop opened on a currency tab (0 to 2).
    static void TrackHardCurrencyShopEntry(int32_t currency);
    // The chest chosen at the end of a combat: 0 free, 1 silver, 2 gold.
    static void TrackChestPick(int32_t choice);
    // A friend invited on a provider (by bit, as the social action's); other providers are not tracked.
    static void TrackInvite(int32_t provider);
    // A notification channel of the options switched on or off.
    static void TrackOptionChange(int32_t channel, bool enabled);
    // Hard currency paid to skip a monster's wait, or to revive a monster in combat.
    static void TrackSkipWait(int32_t needKind, int32_t evolutionLevel, int32_t price);
    static void TrackRevive(int32_t templateId, int32_t evolutionLevel, int32_t missionId, int32_t cost);
    // A button or screen of the menus used, by its tracking number.
    static void TrackUiAction(int32_t actionId);
    // The answer to the rating prompt: accepted (29301) or put off (29303), with whether the player
    // was below level 6 the first time the island asked.
    static void TrackRatingAnswer(bool accepted, bool lowLevel);
    // Sees every event that is not dropped, with its number and whole-number values (null: none).
    using Observer = void (*)(int32_t eventId, const std::vector<int32_t>& values);
    static void SetObserver(Observer observer);
    // Off, the events are dropped as while tracking is not available.
    static void SetEnabled(bool enabled);

    // Collected resources by where they were collected (32220 care, 32221 close-up or visit, 32222
    // combat), summed until the tracking sends them; other kinds are ignored.
    struct ResourceDelta {
        int64_t soft = 0;
        int64_t hard = 0;
        int64_t experience = 0;
    };
    static void TrackResourceDelta(int32_t kind, int32_t soft, int32_t hard, int32_t experience);
    // Hears the first amount of every resource delta (the tutorial tallies its rewards; null: none).
    using ResourceListener = void (*)(int32_t soft);
    static void SetResourceListener(ResourceListener listener);
    static ResourceDelta GetResourceDelta(int32_t kind);
    static void ClearResourceDeltas();

    static bool IsInitialized();
    static int32_t GetQueuedCount();
};
