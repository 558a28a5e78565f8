#pragma once

#include "engine/objects/NamedObject.h"
#include "engine/objects/XmlLoadable.h"
#include "game/data/templates/RewardEntries.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

// One thing the shop sells, priced in one currency: hard when its hard price is set, else soft, else
// free. The name is the item's id, the numeric id its number for tracking.
class ShopItem : public NamedObject, public XmlLoadable {
public:
    ShopItem() : ShopItem(std::string()) {}
    explicit ShopItem(const std::string& id) { SetName(id); }

    const std::string& GetId() const { return GetName(); }
    void SetId(const std::string& id) { SetName(id); }
    int32_t GetTrackingId() const { return GetNumericId(); }
    void SetTrackingId(int32_t id) { SetNumericId(id); }

    const std::vector<RewardEntry>& GetRewards() const { return rewards_; }
    void AddReward(const RewardEntry& reward) { rewards_.push_back(reward); }
    // The amount of the first XP reward; 0 without one.
    float GetXpReward() const;

    const std::list<std::string>& GetContents() const { return contents_; }
    void AddContent(const std::string& id) { contents_.push_back(id); }
    bool ContainsItem(const std::string& id) const;

    int32_t GetHardPrice() const { return hardPrice_; }
    int32_t GetSoftPrice() const { return softPrice_; }
    void SetHardPrice(int32_t price) { hardPrice_ = price; }
    void SetSoftPrice(int32_t price) { softPrice_ = price; }
    int32_t GetRegularHardPrice() const { return regularHardPrice_; }
    int32_t GetRegularSoftPrice() const { return regularSoftPrice_; }
    // The current and the regular price in the item's currency; a free item stays free.
    void SetPrice(int32_t price);
    // Starts a promotion of that many percent; below 1 changes nothing.
    void ApplyRebate(int32_t percent);
    // Back to the regular price.
    void EndPromotion();
    bool IsOnPromotion() const { return onPromotion_; }
    int32_t GetPromotionRebate() const { return onPromotion_ ? rebate_ : 0; }

    const std::string& GetNameKey() const { return nameKey_; }
    void SetNameKey(const std::string& key) { nameKey_ = key; }
    const std::string& GetPackName() const { return packName_; }
    void SetPackName(const std::string& name) { packName_ = name; }
    const std::string& GetSubcategoryId() const { return subcategoryId_; }
    void SetSubcategoryId(const std::string& id) { subcategoryId_ = id; }
    const std::string& GetIconPath() const { return iconPath_; }
    void SetIconPath(const std::string& path) { iconPath_ = path; }

    bool IsLocked() const { return locked_; }
    void SetLocked(bool locked) { locked_ = locked; }
    bool IsHighlighted() const { return highlight_; }
    void SetHighlight(bool highlight) { highlight_ = highlight; }
    bool IsInfoHighlighted() const { return infoHighlight_; }
    void SetInfoHighlight(bool highlight) { infoHighlight_ = highlight; }
    bool GetQuitAfterBuy() const { return quitAfterBuy_; }
    void SetQuitAfterBuy(bool quit) { quitAfterBuy_ = quit; }

    int32_t GetLevel() const { return level_; }
    void SetLevel(int32_t level) { level_ = level; }
    int32_t GetOrder() const { return order_; }
    void SetOrder(int32_t order) { order_ = order; }
    int32_t GetServerItemId() const { return serverItemId_; }
    void SetServerItemId(int32_t id) { serverItemId_ = id; }

    static bool OrderLess(const ShopItem& a, const ShopItem& b) { return a.order_ < b.order_; }

    // Sets the fields the file names; a file that cannot be read, or lacks a required element, is
    // reported as a data error and leaves the item as it was.
    void LoadXml(const std::string& fileName) override;

private:
    enum class Currency { None, Hard, Soft };
    // While a promotion runs the regular price tells the currency: a full rebate leaves the current
    // price at 0.
    Currency PricedIn() const;
    // Both prices of the currency, the other currency's cleared.
    void SetPrices(Currency currency, int32_t current, int32_t regular);

    std::vector<RewardEntry> rewards_;
    std::list<std::string> contents_;
    int32_t hardPrice_ = 0;
    int32_t softPrice_ = 0;
    int32_t regularHardPrice_ = 0;
    int32_t regularSoftPrice_ = 0;
    bool onPromotion_ = false;
    int32_t rebate_ = 0;
    std::string nameKey_;
    std::string packName_;
    std::string subcategoryId_;
    bool locked_ = true;
    bool highlight_ = false;
    bool infoHighlight_ = false;
    bool quitAfterBuy_ = true;
    int32_t level_ = 0;
    std::string iconPath_;
    int32_t order_ = 0;
    int32_t serverItemId_ = 0;
};
