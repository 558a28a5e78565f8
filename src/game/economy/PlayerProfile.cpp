/*
 * Keeps the player's level, XP and three currency balances, and announces their changes to the
 * rest of the game. XP enters through SetXp, which posts the change, requests a save and lets
 * CheckLevelUp pay the grants of the finished level. One listener shared by the accounts turns a
 * balance change into two announcements: one through the EventDispatcher, one through the app's
 * event manager. The level table must be filled before XP can end a level, because level_ is an
 * index into it. Save and Load rely on the same field order.
 */
#include "game/economy/PlayerProfile.h"

#include "core/audio/GameSounds.h"
#include "core/constants/ConstantsTable.h"
#include "core/events/EventDispatcher.h"
#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/services/GameServices.h"
#include "engine/pack/TableRecords.h"
#include "engine/save/SaveArchive.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/Hud.h"
#include "engine/ui/UiFlags.h"
#include "game/economy/PlayerResourcesEvents.h"
#include "game/economy/ProfileNews.h"
#include "game/economy/Shop.h"
#include "game/uilink/UiCommands.h"
#include "twf/app/App.h"
#include "twf/event/EventManager.h"

#include <cstdio>

namespace game::player {
namespace {

constexpr float kPercent = 100.0f;
constexpr int32_t kPackTypeCount = 3; // gold, credit, social
constexpr int32_t kProviderCommunity = 2;
constexpr int32_t kProviderFacebook = 4;
constexpr int32_t kProviderTwitter = 8;
constexpr char kXpButton[] = "btn_xp";
constexpr char kLevelUpMusic[] = "EVT_PLAYER_LEVEL_UP";
constexpr char kXpBarClip[] = "containerCare.TopBar.btn_xp.xp";
constexpr char kXpLevelField[] = "containerCare.TopBar.btn_xp.tf";
constexpr char kSoftPlusButton[] = "btn_gold.plus_btn";
constexpr char kHardPlusButton[] = "btn_crystals.plus_btn";

void requestDeferredSave() {
    if (GameServices* game = GameServices::Get()) game->SaveGame(false, false);
}

const Constant& constant(ConstantId id) {
    return ConstantsTable::GetInstance().Get(id);
}

// The button blinks while the balance is below the threshold and stops when it is reached again.
void updateLowBalanceButton(bool& shown, int32_t balance, int32_t threshold, const char* clip) {
    // The flag remembers the running animation, so the clip is started only when the threshold is
    // crossed, not on every update. With a threshold of 10, a balance of 9 starts the blinking and
    // 10 stops it.
    Hud* display = GetGameHud();
    if (shown && balance >= threshold) {
        shown = false;
        if (display) display->PlayFromFrame(clip, 0);
    } else if (!shown && balance < threshold) {
        shown = true;
        if (display) display->PlayLabel(clip, "blinking");
    }
}

} // namespace

PlayerProfile::PlayerProfile()
    : softAccount(AccountKind::SoftCurrency, {}), hardAccount(AccountKind::HardCurrency, {}),
      friendAccount(AccountKind::FriendCurrency, {}) {
    // Creates these entries up front, each with the default avatar, so that the getters find a
    // picture before any name or avatar is set.
    for (int32_t provider : {kProviderBeforeLogin, kProviderFacebook, kProviderCommunity, kProviderTwitter})
        Entry(provider);
    const int32_t threshold = constant(ConstantId::LowBalanceThreshold).GetInt();
    const std::pair<CurrencyAccount*, ConstantId> starts[] = {
        {&softAccount, ConstantId::StartSoftCurrency},
        {&hardAccount, ConstantId::StartHardCurrency},
        {&friendAccount, ConstantId::StartFriendCurrency}};
    accountListener_ = MakeEventDelegate<const AccountChange&>(this, &PlayerProfile::OnAccountChanged);
    // The listener goes in after the starting balance is set, so that balance does not reach
    // OnAccountChanged; the single PublishResources below announces all of them together.
    for (const auto& [account, start] : starts) {
        account->SetBalance(constant(start).GetInt());
        account->SetLowBalanceThreshold(threshold);
        account->GetListeners().Insert(accountListener_);
    }
    PublishResources();
}

void PlayerProfile::Update(float seconds) {
    PlayerProfileBase::Update(seconds);
    PublishResources();
    UpdateLowBalanceButtons();
}

void PlayerProfile::Save(SaveArchive& archive) const {
    SaveBase(archive);
    // The order hard, soft, friend, and balance, earned, spent within each, is the stream format.
    // Load must read in exactly this order.
    for (const CurrencyAccount* account : {&hardAccount, &softAccount, &friendAccount})
        archive.WriteInt(account->GetBalance())
            .WriteInt(account->GetEarnedTotal())
            .WriteInt(account->GetSpentTotal());
    archive.WriteUInt(level_).WriteUInt(xp_).WriteInt(provider_);
}

void PlayerProfile::Load(SaveArchive& archive) {
    LoadBase(archive);
    for (CurrencyAccount* account : {&hardAccount, &softAccount, &friendAccount}) {
        int32_t balance = 0, earned = 0, spent = 0;
        archive.ReadInt(balance).ReadInt(earned).ReadInt(spent);
        // Accounts read before the failure keep their loaded values; this one and those after it
        // stay as they were.
        if (archive.HasReadError()) return;
        account->SetBalance(balance);
        account->SetTotals(earned, spent);
    }
    uint32_t level = 0, xp = 0;
    int32_t provider = 0;
    // Read into locals first, so that level, XP and provider are replaced together or not at all.
    archive.ReadUInt(level).ReadUInt(xp).ReadInt(provider);
    if (archive.HasReadError()) return;
    level_ = level;
    xp_ = xp;
    provider_ = provider;
}

uint32_t PlayerProfile::CurrentThreshold() const {
    // The record at index level_ holds the XP that ends that level: at level 1 it is the second
    // record. Past the end of the table there is no next level.
    return level_ < levels_.size() ? levels_[level_].xpThreshold : kNoFurtherLevel;
}

int32_t PlayerProfile::GetXpPercent() const {
    const uint32_t threshold = CurrentThreshold();
    if (threshold == kNoFurtherLevel) return 0;
    // The fraction is cut off, not rounded: 50 of 200 XP gives 25, and 199 of 200 gives 99.
    return int32_t(float(xp_) / float(threshold) * kPercent);
}

void PlayerProfile::AddXp(uint32_t amount) {
    SetXp(xp_ + amount);
}

void PlayerProfile::GainLevel() {
    // Reaching the threshold exactly leaves 0 XP after an allowed level-up.
    SetXp(CurrentThreshold());
}

void PlayerProfile::SetXp(uint32_t xp) {
    if (xp != xp_) {
        xp_ = xp;
        PostResourcesChanged();
        FlashXpButton();
        requestDeferredSave();
    }
    // Runs for an unchanged XP too, so XP that already covers the threshold can still end the
    // level, and the bar is redrawn.
    CheckLevelUp();
}

void PlayerProfile::CheckLevelUp() {
    // Read before LevelUp, which advances level_ and so changes what CurrentThreshold returns.
    // With a threshold of 100, 130 XP leaves 30 in the new level. At most one level is gained per
    // call; a remainder that covers the next threshold waits for the next SetXp.
    const uint32_t threshold = CurrentThreshold();
    if (IsPlayerLevelUpAllowed() && threshold != kNoFurtherLevel && xp_ >= threshold) {
        LevelUp();
        xp_ -= threshold;
        PostCommand(uicommand::ShowPlayerLevelUpDialog{});
        CrossFadeMusic(kLevelUpMusic);
        PostCommand(uicommand::UploadSaveToCloud{});
    }
    ShowXpBar();
}

void PlayerProfile::LevelUp() {
    // The caller has checked that level_ is inside the table. The grants belong to the level being
    // left, so they are taken before level_ is increased.
    const LevelRecord& left = levels_[level_];
    softAccount.Add(left.softGrant, false);
    hardAccount.Add(left.hardGrant, false);
    // Compares the level about to be reached: with the constant at 5, this fires on going from 4
    // to 5. The widening keeps the addition from wrapping.
    if (int64_t(level_) + 1 == constant(ConstantId::BuiltInMessagesLevel).GetInt())
        PostCommand(news::BuiltInMessagesDue{});
    ++level_;
    if (GameServices* game = GameServices::Get())
        if (Shop* shop = game->GetShop()) shop->UnlockItemsUpToLevel(level_);
    PostCommand(news::PlayerLevelReached{level_});
    RequirementEvent reached(kLevelReachedRequirement);
    reached.param1 = int32_t(level_);
    reached.Send();
}

bool PlayerProfile::AreAccountsIntact() const {
    return softAccount.IsIntact() && hardAccount.IsIntact() && friendAccount.IsIntact();
}

void PlayerProfile::ShowXpBar() const {
    Hud* display = GetGameHud();
    if (!display) return;
    // The percentage doubles as the frame number, so 25% stops the clip at frame 25.
    display->GotoFrameAndStop(kXpBarClip, GetXpPercent());
    char level[16];
    std::snprintf(level, sizeof(level), "%d", int(level_));
    display->SetFieldText(kXpLevelField, level);
}

void PlayerProfile::FlashXpButton() const {
    if (Hud* display = GetGameHud()) display->PlayLabel(kXpButton, "activated");
}

void PlayerProfile::UpdateLowBalanceButtons() {
    updateLowBalanceButton(softLowShown_, softAccount.GetBalance(), softAccount.GetLowBalanceThreshold(),
                           kSoftPlusButton);
    updateLowBalanceButton(hardLowShown_, hardAccount.GetBalance(), hardAccount.GetLowBalanceThreshold(),
                           kHardPlusButton);
}

void PlayerProfile::AddLevelRecords(const std::vector<PlayerLevelRecord>& levels) {
    for (const PlayerLevelRecord& level : levels)
        AddLevelRecord(
            {level.xp, level.softGrant, level.hardGrant, level.packMultiplier, level.second, level.third});
}

void PlayerProfile::AddLevelRecord(const LevelRecord& record) {
    // The position in the table is the level number, so records must be added in ascending level
    // order, starting with level 0.
    levels_.push_back(record);
}

int32_t PlayerProfile::GetLevelUpSoftCurrency(uint32_t n) const {
    // Points at the level last left, so after going from 1 to 2 this is the grant just paid. n
    // selects no record; it only requires that the table has at least n. A level of 0 wraps to a
    // huge index and yields 0.
    const size_t index = level_ - 1;
    return levels_.size() >= n && index < levels_.size() ? levels_[index].softGrant : 0;
}

int32_t PlayerProfile::GetLevelUpHardCurrency(uint32_t n) const {
    const size_t index = level_ - 1;
    return levels_.size() >= n && index < levels_.size() ? levels_[index].hardGrant : 0;
}

float PlayerProfile::GetCurrencyPackMultiplier(int32_t packType) const {
    const size_t index = level_ - 1;
    // An unknown pack type or a level without a record leaves the pack unchanged, with a factor of
    // 1.
    if (packType < 0 || packType >= kPackTypeCount || index >= levels_.size()) return 1.0f;
    return levels_[index].packMultiplier;
}

void PlayerProfile::SetProviderName(const std::string& name, int32_t provider) {
    ProviderNames& names = Entry(provider);
    names.name = name;
    const int32_t length = constant(ConstantId::ShortNameLength).GetInt();
    // With a length of 4, "Marina" becomes "Mari" plus the ellipsis, while a name of exactly 4
    // stays whole. A negative length turns shortening off.
    names.shortName =
        length >= 0 && name.size() > size_t(length)
            ? name.substr(0, size_t(length)) + constant(ConstantId::ShortNameEllipsis).GetString()
            : name;
}

void PlayerProfile::SetAvatar(const std::string& avatar, int32_t provider) {
    Entry(provider).avatar = avatar;
}

std::string PlayerProfile::GetProviderName(int32_t provider) const {
    // Looks up without Entry, so asking for an unknown provider does not create one.
    auto it = providerNames_.find(provider);
    return it == providerNames_.end() ? std::string() : it->second.name;
}

ProviderNames& PlayerProfile::Entry(int32_t provider) {
    auto it = providerNames_.find(provider);
    if (it == providerNames_.end())
        it = providerNames_
                 .emplace(provider, ProviderNames{{}, {}, constant(ConstantId::DefaultAvatar).GetString()})
                 .first;
    return it->second;
}

const ProviderNames& PlayerProfile::Current() const {
    // Static, so the returned reference stays valid when the current provider has no entry; the
    // getters then give empty strings.
    static const ProviderNames none;
    auto it = providerNames_.find(provider_);
    return it == providerNames_.end() ? none : it->second;
}

void PlayerProfile::PublishResources() {
    PlayerResourcesEvent event(GetXpPercent(), hardAccount.GetBalance(), friendAccount.GetBalance(),
                               softAccount.GetBalance(), int32_t(level_));
    EventDispatcher::GetInstance().Dispatch(&event);
}

void PlayerProfile::PostResourcesChanged() {
    // Carries the raw XP, not the percentage, and leaves out the friend balance. The event points
    // to this local payload, so it must be sent before the function returns.
    const PlayerResourcesPayload payload(float(xp_), float(hardAccount.GetBalance()),
                                         float(softAccount.GetBalance()));
    PlayerResourcesChangedEvent event(&payload);
    if (twf::App* app = twf::App::getInstance()) app->getEventManager().sendEvent(event);
}

bool PlayerProfile::OnAccountChanged(const AccountChange&) {
    // The change record is ignored because both announcements read the current balances
    // themselves.
    PublishResources();
    PostResourcesChanged();
    return true;
}

PlayerProfile* CurrentProfile() {
    GameServices* game = GameServices::Get();
    return game ? game->GetPlayerProfile() : nullptr;
}

} // namespace game::player

int32_t GetPlayerLevel() {
    const PlayerProfile* profile = game::player::CurrentProfile();
    // 0 stands for no profile, since a new profile starts at level 1.
    return profile ? int32_t(profile->GetLevel()) : 0;
}
