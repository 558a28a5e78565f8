#pragma once

#include "engine/ui/CurrencyAccount.h"
#include "game/economy/Inventory.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class SaveArchive;

namespace game::player {

// The part of the profile that every profile has: the bag.
class PlayerProfileBase {
public:
    virtual ~PlayerProfileBase() = default;
    virtual void Update(float) {}

    Inventory& GetInventory() { return inventory; }
    const Inventory& GetInventory() const { return inventory; }

protected:
    void SaveBase(SaveArchive& archive) const { inventory.Save(archive); }
    void LoadBase(SaveArchive& archive) { inventory.Load(archive); }

    Inventory inventory;
};

// The player's name, short name and picture at one log-in provider.
struct ProviderNames {
    std::string name;
    std::string shortName;
    std::string avatar;
};

// One level's row of the game database: XP to leave it, the grants on leaving it, and the
// multipliers of the currency packs bought at it.
struct LevelRecord {
    uint32_t xpThreshold = 0;
    int32_t softGrant = 0;
    int32_t hardGrant = 0;
    float packMultiplier = 1.0f;
    float second = 0.0f;
    float third = 0.0f;
};

// The player's economy: bag, three balances, level and the XP inside it. Every change is published to
// the HUD and the scripts; the whole is saved in its own stream.
class PlayerProfile : public PlayerProfileBase {
public:
    static constexpr uint32_t kNoFurtherLevel = 0xFFFFFFFF;
    static constexpr int32_t kProviderBeforeLogin = 0x40000000;

    PlayerProfile();
    PlayerProfile(const PlayerProfile&) = delete;
    PlayerProfile& operator=(const PlayerProfile&) = delete;

    void Update(float seconds) override;
    // Bag, balances with their totals, level, XP and provider; loading restores them without events or
    // saves and stops at the first failed read.
    void Save(SaveArchive& archive) const;
    void Load(SaveArchive& archive);

    uint32_t GetLevel() const { return level_; }
    uint32_t GetXp() const { return xp_; }
    void AddXp(uint32_t amount);
    void GainLevel();
    int32_t GetXpPercent() const;
    // The guard against edited currency counters: false when any account's counter was changed in
    // memory behind its operations.
    bool AreAccountsIntact() const;

    void AddLevelRecord(const LevelRecord& record);
    size_t GetLevelRecordCount() const { return levels_.size(); }
    int32_t GetLevelUpSoftCurrency(uint32_t n) const;
    int32_t GetLevelUpHardCurrency(uint32_t n) const;
    // Packs of types 0 (gold), 1 (credit) and 2 (social) are multiplied by the level's value.
    float GetCurrencyPackMultiplier(int32_t packType) const;

    int32_t GetHearts() const { return hearts_; }
    void SetHearts(int32_t hearts) { hearts_ = hearts; }
    void SetProvider(int32_t provider) { provider_ = provider; }
    int32_t GetProvider() const { return provider_; }
    void SetProviderName(const std::string& name, int32_t provider);
    void SetAvatar(const std::string& avatar, int32_t provider);
    // Empty for a provider without an entry.
    std::string GetProviderName(int32_t provider) const;
    std::string GetName() const { return Current().name; }
    std::string GetShortName() const { return Current().shortName; }
    std::string GetAvatar() const { return Current().avatar; }

    void PublishResources();
    void PostResourcesChanged();

    CurrencyAccount softAccount;
    CurrencyAccount hardAccount;
    CurrencyAccount friendAccount;

private:
    // A changed XP is announced, flashed and saved; the level-up check runs in any case.
    void SetXp(uint32_t xp);
    bool OnAccountChanged(const AccountChange& change);
    void CheckLevelUp();
    void LevelUp();
    void ShowXpBar() const;
    void FlashXpButton() const;
    void UpdateLowBalanceButtons();
    // The XP that ends the current level, or kNoFurtherLevel.
    uint32_t CurrentThreshold() const;
    ProviderNames& Entry(int32_t provider);
    const ProviderNames& Current() const;

    uint32_t level_ = 1;
    uint32_t xp_ = 0;
    int32_t hearts_ = 0;
    std::vector<LevelRecord> levels_;
    bool softLowShown_ = false;
    bool hardLowShown_ = false;
    std::map<int32_t, ProviderNames> providerNames_;
    int32_t provider_ = kProviderBeforeLogin;
    CurrencyAccount::Listeners::ListenerPtr accountListener_;
};

// The running game's profile; null before the game has one.
PlayerProfile* CurrentProfile();

} // namespace game::player

using game::player::PlayerProfile;
