/*
 * Turns happenings in the game into numbered events with a list of values and hands them to the
 * tracking manager. Most Track methods translate game values through the tables below and call
 * addNumbers, which tells the observer and then calls add; the others call add directly, so the
 * observer does not hear of them. Events reach the manager only between Init and Shutdown, while
 * the observer depends on the enabled switch alone. The resource deltas are running sums kept
 * beside the events and depend on neither.
 */
#include "engine/gameLoader/TrackingEvents.h"

#include "TWXPlayer/src/Online/PlayerUtility.h"
#include "core/memory/GameNew.h"
#include "core/strings/PathStrings.h"
#include "core/version/VersionStrings.h"
#include "engine/ui/UsageTimers.h"
#include "online/tracking/TrackingManager.h"
#include "twf/log/Log.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <utility>

namespace {

// The game's number at the tracking server, and the entry of its live server.
constexpr int32_t kTrackingGameId = 1;
constexpr uint32_t kLiveServer = 1;
constexpr char kEventParametersFile[] = "eventParameters.xml";

// Event numbers of "eventParameters.xml".
enum TrackingEventId : int32_t {
    kEventGameStart = 1,
    kEventVisit = 2,
    kEventPackDownload = 3,
    kEventCareAction = 4,
    kEventHatching = 5,
    kEventMonsterLevelUp = 6,
    kEventLotteryGift = 7,
    kEventPurchase = 8,
    kEventSale = 9,
    kEventMonsterRename = 10,
    kEventFightStart = 11,
    kEventBattleStart = 12,
    kEventBattleEnd = 13,
    kEventRecoveryBought = 14,
    kEventResume = 15,
    kEventPowerupUsed = 16,
    kEventOwnedPowerupUsed = 17,
    kEventLandPurchase = 18,
    kEventPlayerLevelUp = 24843,
    kEventItemAcquired = 24851,
    kEventAchievementTier = 24844,
    kEventGoalStarted = 24846,
    kEventGoalCompleted = 24848,
    kEventTutorialProgress = 29140,
    kEventGoalSkipped = 30724,
    kEventFreeCashReward = 24859,
    kEventHardCurrencyShopEntry = 35393,
    kEventSocialAction = 35395,
    kEventChestPick = 35392,
    kEventInvite = 34558,
    kEventOptionChange = 24840,
    kEventPaidShortcut = 24850,
    kEventUiAction = 23030,
    kEventRatingAccepted = 29301,
    kEventRatingPutOff = 29303,
};

// The social networks' numbers by provider bit, and the hard-currency shop's tabs' numbers.
constexpr std::pair<int32_t, int32_t> kSocialNetworks[] = {{2, 24867}, {4, 24866}, {8, 32295}, {16, 33073}};
// The built-in friends take no invitations.
constexpr std::pair<int32_t, int32_t> kInviteNetworks[] = {{2, 24867}, {4, 24866}, {8, 32295}};
// Indexed by the currency given to TrackHardCurrencyShopEntry: 0 gives 35415, 2 gives 35416, and 3
// is outside and gives -1.
constexpr int32_t kShopTabCodes[] = {35415, 35414, 35416};
// Sent in place of a code when a table does not know the value, so the event still goes out;
// TrackInvite alone drops the event instead.
constexpr int32_t kUnknownCode = -1;

// The chests' numbers by choice and the option channels' numbers; the switch's two states.
constexpr int32_t kChestCodes[] = {29325, 35400, 29326};
// Channels 2 and 3 share a code. Channels 6 to 8 have no entry and are sent as -1.
constexpr std::pair<int32_t, int32_t> kOptionChannels[] = {{1, 38552}, {2, 29154}, {3, 29154}, {4, 29153},
                                                           {5, 29158}, {9, 24862}, {10, 24863}};
constexpr int32_t kOptionOn = 24864;
constexpr int32_t kOptionOff = 24865;

// The paid shortcuts' kinds, and the evolution bands: below level 2, then levels 2 and 3, then above.
constexpr int32_t kSkipWaitShortcut = 35399;
constexpr int32_t kReviveShortcut = 24899;
constexpr int32_t kEvolutionBandCodes[] = {37667, 29358, 29359, 29360};
constexpr int32_t kFirstBandedLevel = 2;

// An owned powerup spent in battle: the item code of a powerup, never free.
constexpr int32_t kPowerupItemCode = 29299;
constexpr int32_t kNotFree = 0;

// The tracking numbers of the lottery's currency and XP gifts.
constexpr int32_t kFirstAmountGift = 35218;
constexpr int32_t kLastAmountGift = 35224;
// The tier is added to this number: tier 0 is sent as 32217 and tier 2, the last, as 32219.
constexpr int32_t kFirstAchievementTierCode = 32217;
constexpr int32_t kAchievementTiers = 3;

// The free-cash reward's kinds 0, 1 and 2 (the codes are not consecutive).
constexpr int32_t kFreeCashRewardCodes[] = {35213, 35215, 35216};

// The usage report's counters, in the order they are sent.
constexpr int kUsageReportTimers[] = {5, 1, 2, 3};
constexpr float kMillisecondsPerSecond = 1000.0f;

// Kinds 32220 to 32222 each own the entry of resourceDeltas at kind minus 32220; isResourceKind
// must hold before that index is used.
constexpr int32_t kFirstResourceKind = 32220;
constexpr int32_t kResourceKindCount = 3;

// True only while a manager made by Init exists; add checks it, addNumbers does not.
std::atomic<bool> initialized{false};
// Starts on, and when off silences both the observer and the manager.
std::atomic<bool> enabled{true};
TrackingEvents::ResourceDelta resourceDeltas[kResourceKindCount];

bool isResourceKind(int32_t kind) {
    return kind >= kFirstResourceKind && kind < kFirstResourceKind + kResourceKindCount;
}
// Counts the events handed to the manager. Nothing here lowers it when the manager has dealt with
// them; only Shutdown sets it back to 0.
std::atomic<int32_t> queued{0};
std::atomic<TrackingEvents::Observer> observer{nullptr};
std::atomic<TrackingEvents::ResourceListener> resourceListener{nullptr};

// Reads the whole file as it is. A file that cannot be opened gives an empty string, which Init
// takes as the sign that it is missing.
std::string readDefinitions() {
    std::ifstream file(std::string(strings::kDataDir) + kEventParametersFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The last step of every event: without Init, when switched off or without a manager, the event is
// dropped and not counted.
void add(int32_t eventId, const std::vector<twot::EventValue>& values) {
    if (!initialized || !enabled) return;
    if (twot::TrackingManager* manager = twot::TrackingManager::GetInstance()) {
        manager->AddEvent(eventId, 0, values);
        ++queued;
    }
}

void addNumbers(int32_t eventId, const std::vector<int32_t>& numbers) {
    if (!enabled) return;
    // The pointer is copied once, so the test and the call use the same observer even if
    // SetObserver runs in between. The observer also hears events that add then drops because Init
    // has not run.
    if (TrackingEvents::Observer seen = observer) seen(eventId, numbers);
    add(eventId, std::vector<twot::EventValue>(numbers.begin(), numbers.end()));
}

// The code of the table's entry at the index, or -1 outside it.
template <size_t N> int32_t codeAt(const int32_t (&codes)[N], int32_t index) {
    // The sign is tested before the cast, since a negative index would turn into a huge size_t.
    return index >= 0 && size_t(index) < N ? codes[index] : kUnknownCode;
}

// The code of the pair whose key is the number, or -1 when none is.
template <size_t N> int32_t codeOf(const std::pair<int32_t, int32_t> (&pairs)[N], int32_t key) {
    for (const auto& known : pairs)
        if (known.first == key) return known.second;
    return kUnknownCode;
}

int32_t networkCode(int32_t provider) {
    return codeOf(kSocialNetworks, provider);
}

// The values followed by the usage report in whole seconds; the reported counters start again from 0.
std::vector<int32_t> withUsageReport(std::vector<int32_t> values, UsageTimers& usage) {
    for (const int timer : kUsageReportTimers) {
        // The division is cut to whole seconds: 12999 ms is sent as 12, and the reset then drops
        // the remaining 999 ms.
        values.push_back(int32_t(usage.Get(timer) / kMillisecondsPerSecond));
        // Happens while the caller builds its argument, before addNumbers looks at the enabled
        // switch, so the counters restart even when the event is dropped.
        usage.Reset(timer);
    }
    return values;
}

// Level 1 and below give band 0 (37667), level 2 gives 1 (29358) and level 3 gives 2 (29359).
// Level 4 gives 3 (29360), and higher levels are held there by the min: level 9 would be band 8,
// past the table's end.
int32_t evolutionBand(int32_t level) {
    const int32_t band = level < kFirstBandedLevel ? 0 : level - kFirstBandedLevel + 1;
    return kEvolutionBandCodes[std::min(band, int32_t(std::size(kEvolutionBandCodes)) - 1)];
}

} // namespace

void TrackingEvents::Init(int32_t) {
    // A second call keeps the existing manager, whose queue may already hold events.
    if (twot::TrackingManager::GetInstance()) return;
    const std::string definitions = readDefinitions();
    // Missing definitions only cause a warning; the manager is still made, with an empty text.
    if (definitions.empty())
        twf::logf(twf::kStandardError, twf::LogSeverity::Warning, "Tracking: no %s\n", kEventParametersFile);
    GAME_NEW twot::TrackingManager(
        GetGameVersionString(), kTrackingGameId, kLiveServer, definitions,
        twot::TrackingEnvironment::FromSettings(PlayerUtility::GetDocumentsDirectory()));
    // Set last, so that add lets events through only once the manager has been built.
    initialized = true;
}

void TrackingEvents::Shutdown() {
    // Cleared before the manager goes, so that add turns later events away from here on.
    initialized = false;
    twot::TrackingManager::DestroyInstance();
    queued = 0;
}

void TrackingEvents::Tick(int32_t elapsedMs) {
    // Does not look at the enabled switch: events queued before it was turned off are still worked
    // on.
    if (twot::TrackingManager* manager = twot::TrackingManager::GetInstance()) manager->Update(elapsedMs);
}

void TrackingEvents::SaveQueue() {
    if (twot::TrackingManager* manager = twot::TrackingManager::GetInstance()) manager->SaveToDisk();
}

// Sends seven values: the save flag as 1 or 0, the time away without its fraction, the level, and
// the four usage counters in the order of kUsageReportTimers.
void TrackingEvents::TrackGameStart(bool hasSave, float timeAway, int32_t playerLevel, UsageTimers& usage) {
    addNumbers(kEventGameStart, withUsageReport({hasSave ? 1 : 0, int32_t(timeAway), playerLevel}, usage));
}

// Six values: the two given here, then the same four usage counters, which start again from 0.
void TrackingEvents::TrackResume(int32_t secondsAway, int32_t playerLevel, UsageTimers& usage) {
    addNumbers(kEventResume, withUsageReport({secondsAway, playerLevel}, usage));
}

void TrackingEvents::TrackVisit() {
    // Goes straight to add, so the observer does not see visits.
    add(kEventVisit, {});
}

void TrackingEvents::TrackPackDownload(const std::string& packName, int32_t type, int32_t value) {
    // The pack name is text, which the observer's list of numbers cannot carry, so this event goes
    // straight to add.
    add(kEventPackDownload, {packName, type, value});
}

void TrackingEvents::TrackCareAction(int32_t monsterNumber, int32_t level, const std::string& shopItem,
                                     int32_t soft, int32_t hard) {
    std::vector<twot::EventValue> values = {monsterNumber, level, shopItem};
    // A price of 0 is left out; the hard price keeps its own place after an absent soft one.
    values.push_back(soft > 0 ? twot::EventValue(soft) : twot::EventValue(std::string()));
    if (hard > 0) values.push_back(hard);
    add(kEventCareAction, values);
}

// A provider outside the table does not stop the event; its network is sent as -1.
void TrackingEvents::TrackSocialAction(int32_t provider, int32_t action, int32_t value) {
    addNumbers(kEventSocialAction, {networkCode(provider), action, value});
}

void TrackingEvents::TrackHardCurrencyShopEntry(int32_t currency) {
    addNumbers(kEventHardCurrencyShopEntry, {codeAt(kShopTabCodes, currency)});
}

void TrackingEvents::TrackChestPick(int32_t choice) {
    addNumbers(kEventChestPick, {codeAt(kChestCodes, choice)});
}

void TrackingEvents::TrackInvite(int32_t provider) {
    const int32_t network = codeOf(kInviteNetworks, provider);
    // Provider 16 has a social network code but no invite code, so it ends here without an event,
    // like any unknown provider.
    if (network != kUnknownCode) addNumbers(kEventInvite, {network});
}

void TrackingEvents::TrackOptionChange(int32_t channel, bool on) {
    addNumbers(kEventOptionChange, {codeOf(kOptionChannels, channel), on ? kOptionOn : kOptionOff});
}

// Shares its event number with TrackRevive. The first value tells the two apart, and the lists
// differ in length: four values here, five there.
void TrackingEvents::TrackSkipWait(int32_t needKind, int32_t evolutionLevel, int32_t price) {
    addNumbers(kEventPaidShortcut, {kSkipWaitShortcut, needKind, evolutionBand(evolutionLevel), price});
}

void TrackingEvents::TrackRevive(int32_t templateId, int32_t evolutionLevel, int32_t missionId,
                                 int32_t cost) {
    addNumbers(kEventPaidShortcut,
               {kReviveShortcut, templateId, evolutionBand(evolutionLevel), missionId, cost});
}

void TrackingEvents::TrackUiAction(int32_t actionId) {
    addNumbers(kEventUiAction, {actionId});
}

void TrackingEvents::TrackRatingAnswer(bool accepted, bool lowLevel) {
    // The answer picks the event number; the only value sent is the level flag.
    addNumbers(accepted ? kEventRatingAccepted : kEventRatingPutOff, {lowLevel ? 1 : 0});
}

void TrackingEvents::TrackHatching(int32_t monsterNumber, int32_t level) {
    addNumbers(kEventHatching, {monsterNumber, level});
}

void TrackingEvents::TrackMonsterLevelUp(int32_t monsterNumber, int32_t level) {
    addNumbers(kEventMonsterLevelUp, {monsterNumber, level});
}

// Sends eight values, three from the player's standing and then the five counts; their place in
// the list is what tells them apart.
void TrackingEvents::TrackLevelUp(const PlayerStanding& player, int32_t monsters, int32_t habitats,
                                  int32_t decorations, int32_t coinMakers, int32_t expansions) {
    addNumbers(kEventPlayerLevelUp, {player.level, player.soft, player.hard, monsters, habitats, decorations,
                                     coinMakers, expansions});
}

void TrackingEvents::TrackMonsterRename(int32_t monsterNumber, int32_t level) {
    addNumbers(kEventMonsterRename, {monsterNumber, level});
}

void TrackingEvents::TrackFightStart(int32_t templateNumber, int32_t level, int32_t missionNumber) {
    addNumbers(kEventFightStart, {templateNumber, level, missionNumber});
}

void TrackingEvents::TrackBattleStart(bool encounter, int32_t missionNumber, int32_t battlesPlayed,
                                      int32_t recoveriesBought) {
    addNumbers(kEventBattleStart, {encounter ? 1 : 0, missionNumber, battlesPlayed, recoveriesBought});
}

// Sends ten values in this fixed order, with the encounter flag as 1 or 0, as in TrackBattleStart.
void TrackingEvents::TrackBattleEnd(const BattleEnd& end) {
    addNumbers(kEventBattleEnd,
               {end.encounter ? 1 : 0, end.missionNumber, end.outcome, end.seconds, end.criticalButtonsShown,
                end.criticalHits, end.softReward, end.xpReward, end.reviveOffers, end.powerupsUsed});
}

void TrackingEvents::TrackRecoveryBought(int32_t templateNumber, int32_t level, int32_t missionNumber,
                                         int32_t cost) {
    addNumbers(kEventRecoveryBought, {templateNumber, level, missionNumber, cost});
}

void TrackingEvents::TrackPowerupUsed(int32_t templateNumber, int32_t level, int32_t powerupNumber,
                                      int32_t missionNumber, int32_t charged) {
    addNumbers(kEventPowerupUsed, {templateNumber, level, powerupNumber, missionNumber, charged});
}

// The second and third values are constants, so the template number comes fourth, while
// TrackPowerupUsed sends it first.
void TrackingEvents::TrackOwnedPowerupUsed(int32_t powerupNumber, int32_t templateNumber, int32_t level,
                                           int32_t missionNumber) {
    addNumbers(kEventOwnedPowerupUsed,
               {powerupNumber, kPowerupItemCode, kNotFree, templateNumber, level, missionNumber});
}

void TrackingEvents::TrackLotteryGift(int32_t level, int32_t trackingId, int32_t soft, int32_t hard,
                                      int32_t friendAmount, int32_t experience, int32_t cost) {
    // Outside 35218 to 35224 one event goes out with amount 0, whatever amounts were given.
    if (trackingId < kFirstAmountGift || trackingId > kLastAmountGift) {
        add(kEventLotteryGift, {level, trackingId, 0, cost});
        return;
    }
    // Each positive amount becomes an event of its own: soft 500 and experience 20 give two
    // events, both with the full cost. When no amount is positive, nothing is sent.
    for (int32_t amount : {soft, hard, friendAmount, experience})
        if (amount > 0) add(kEventLotteryGift, {level, trackingId, amount, cost});
}

void TrackingEvents::TrackPurchase(int32_t itemNumber, int32_t code, int32_t origin, int32_t currency,
                                   int32_t amount) {
    addNumbers(kEventPurchase, {itemNumber, code, origin, currency, amount});
}

void TrackingEvents::TrackSale(int32_t itemNumber, int32_t code, int32_t soft, int32_t hard) {
    addNumbers(kEventSale, {itemNumber, code, soft, hard});
}

void TrackingEvents::TrackLandPurchase(int32_t expansionsBefore, int32_t currency, int32_t price) {
    addNumbers(kEventLandPurchase, {expansionsBefore, currency, price});
}

void TrackingEvents::TrackItemAcquired(int32_t itemNumber, int32_t code, bool free, int32_t price,
                                       int32_t currency) {
    addNumbers(kEventItemAcquired, {itemNumber, code, free ? 1 : 0, price, currency});
}

void TrackingEvents::TrackGoalStarted(int32_t goalNumber) {
    addNumbers(kEventGoalStarted, {goalNumber});
}

void TrackingEvents::TrackGoalCompleted(int32_t goalNumber, int32_t seconds, int32_t soft, int32_t xp) {
    addNumbers(kEventGoalCompleted, {goalNumber, seconds, soft, xp});
}

void TrackingEvents::TrackGoalSkipped(int32_t goalNumber, int32_t trackingValue, int32_t price) {
    addNumbers(kEventGoalSkipped, {goalNumber, trackingValue, price});
}

void TrackingEvents::TrackAchievementTier(int32_t trackingId, int32_t tier, int32_t soft, int32_t hard) {
    // An unknown tier is dropped, because adding it to the first code would give a number outside
    // the three tier codes, such as 32220 for tier 3.
    if (tier < 0 || tier >= kAchievementTiers) return;
    addNumbers(kEventAchievementTier, {trackingId, kFirstAchievementTierCode + tier, soft, hard});
}

void TrackingEvents::TrackFreeCashReward(int32_t type, int32_t value) {
    // Unlike the codeAt lookups, an unknown type sends nothing instead of -1. Type 1 is sent as
    // 35215.
    if (type < 0 || size_t(type) >= std::size(kFreeCashRewardCodes)) return;
    addNumbers(kEventFreeCashReward, {kFreeCashRewardCodes[type], value});
}

void TrackingEvents::TrackTutorialProgress(int32_t code, int32_t seconds, int32_t first, int32_t second,
                                           int32_t third, int32_t fourth) {
    // The order sent differs from the parameters: the seconds come fourth, after the first two
    // numbers.
    addNumbers(kEventTutorialProgress, {code, first, second, seconds, third, fourth});
}

// Replaces the previous observer, as there is room for one; null ends the observing.
void TrackingEvents::SetObserver(Observer seen) {
    observer = seen;
}

// Acts on events from now on. What is already queued stays, and the resource deltas go on summing.
void TrackingEvents::SetEnabled(bool on) {
    enabled = on;
}

// Adds to the sums of one kind, with or without Init and the enabled switch. Kind 32221 goes to
// entry 1, and kinds outside the three are ignored without telling the listener.
void TrackingEvents::TrackResourceDelta(int32_t kind, int32_t soft, int32_t hard, int32_t experience) {
    if (!isResourceKind(kind)) return;
    ResourceDelta& delta = resourceDeltas[kind - kFirstResourceKind];
    delta.soft += soft;
    delta.hard += hard;
    delta.experience += experience;
    // The listener gets this call's soft amount, not the sum, and is called after the sums are up
    // to date, so it may read them.
    if (TrackingEvents::ResourceListener listener = resourceListener) listener(soft);
}

void TrackingEvents::SetResourceListener(ResourceListener listener) {
    resourceListener = listener;
}

// Returns a copy, so later changes do not show in it; an unknown kind gives an empty delta rather
// than an error.
TrackingEvents::ResourceDelta TrackingEvents::GetResourceDelta(int32_t kind) {
    return isResourceKind(kind) ? resourceDeltas[kind - kFirstResourceKind] : ResourceDelta{};
}

// The sums otherwise grow for as long as the program runs; nothing else here sets them back, not
// even Shutdown.
void TrackingEvents::ClearResourceDeltas() {
    for (ResourceDelta& delta : resourceDeltas)
        delta = {};
}

bool TrackingEvents::IsInitialized() {
    return initialized;
}

// The number handed over since the start or the last Shutdown, not the number still waiting in the
// manager.
int32_t TrackingEvents::GetQueuedCount() {
    return queued;
}
