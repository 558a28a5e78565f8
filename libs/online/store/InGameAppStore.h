#pragma once

#include "online/store/StoreCatalogue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class ActivityIndicatorView;
enum class PurchaseOutcome;
} // namespace platform

// Holds the catalogue's products while a caller reads them, sorted; the store may take a new
// catalogue meanwhile.
class StoreItemListRef {
public:
    StoreItemListRef() = default;
    explicit StoreItemListRef(std::shared_ptr<const std::vector<StoreItem>> items)
        : items_(std::move(items)) {}
    virtual ~StoreItemListRef() = default;

    size_t GetCount() const { return items_ ? items_->size() : 0; }
    const StoreItem& GetItem(size_t index) const { return (*items_)[index]; }

private:
    std::shared_ptr<const std::vector<StoreItem>> items_;
};

// The game's in-app purchase client: fetches the catalogue from the purchase library, sells its
// products one at a time and keeps the store's currency promotions. What it shows of the game (the
// cash shop's refresh, its messages, the end of a purchase) goes through the hooks the game sets.
class InGameAppStore {
public:
    static constexpr int32_t kDebugModes = 10;

    enum State : int32_t {
        kCatalogueFailed = -2,
        kReset = -1,
        kStarting = 0,
        kStarted = 1,
        kRequestingCatalogue = 2,
        kReady = 3,
        kTransactionRequested = 4,
        kTransactionSucceeded = 5,
        kTransactionFailed = 6,
    };
    static constexpr int32_t kTransactionTimeoutMs = 120000;
    // The library's error reason of a store that refuses purchases on this device.
    static constexpr int32_t kStoreUnavailableReason = 8;

    struct Hooks {
        // Sets the cash shop's tab and fills it again.
        std::function<void(int32_t tab)> refreshShop;
        // Hides the loading animation and shows store message `index`.
        std::function<void(int32_t index)> showMessage;
        // A purchase ended; it credits the product on success.
        std::function<void(const std::string& productId, platform::PurchaseOutcome outcome)> transactionEnded;
    };

    InGameAppStore();
    ~InGameAppStore();
    InGameAppStore(const InGameAppStore&) = delete;
    InGameAppStore& operator=(const InGameAppStore&) = delete;

    void Init();
    bool IsInitialized() const { return initialized_; }
    void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }
    // Moves the state on: start-up, the catalogue's answer, the purchase's end or time-out, and the
    // shop's refresh once the store is ready.
    void Update(int32_t elapsedMs);
    // Starts again from the start-up, asking for the catalogue anew.
    void Reset() { state_ = kReset; }
    // The developer switch: a counter 0 to 9 that wraps to 0.
    void NextDebugMode();
    int32_t GetDebugMode() const { return debugMode_; }

    int32_t GetState() const { return state_; }
    // Why the catalogue failed, for the log.
    const std::string& GetError() const { return error_; }
    bool IsStoreUnavailable() const;

    // Ascending by "virtual_cash_type" (text order), "price", "amount"; empty until the store is ready.
    StoreItemListRef GetSortedItemList() const;
    int32_t GetPromoCount() const { return static_cast<int32_t>(promos_.size()); }
    // Null outside 0 to GetPromoCount() - 1.
    const StorePromo* GetPromo(int32_t index) const;
    // Whether a promotion runs for currency type 0 ("gold"), 1 ("credit") or 2 ("social").
    bool HasCurrencyPromo(int32_t type) const;
    // Microseconds from now to the end of promotion 0, never below 0; none without a promotion or
    // without its end.
    std::optional<int64_t> GetPromoTimeLeft() const;
    // Now in microseconds since the epoch; the system clock unless a test sets its own.
    void SetClock(std::function<int64_t()> clock) { clock_ = std::move(clock); }

    // Buys `quantity` of the product when the store is ready and no purchase runs.
    bool RequestTransaction(const std::string& productId, int32_t quantity);
    const std::string& GetTransactionProduct() const { return transactionProduct_; }

    // A spinner centred on the key window; the shop fills tab `tab` again once the store is ready.
    void ShowActivityIndicator(int32_t tab);
    void HideActivityIndicator();
    const platform::ActivityIndicatorView* GetActivityIndicator() const { return indicator_.get(); }
    bool HasPendingRefresh() const { return refreshPending_; }
    int32_t GetPendingTab() const { return pendingTab_; }

    void ShowStoreMessage(int32_t index);

    // The text id of a product's name: "<prefix>KIND NN" names the NN-th pack of its currency.
    static int32_t GetItemDisplayNameTextId(const std::string& productId);

private:
    void TakeCatalogue();
    void TakeTransactionEnd(int32_t elapsedMs);
    void EndTransaction(platform::PurchaseOutcome outcome);

    bool initialized_ = false;
    int32_t debugMode_ = 0;
    int32_t state_ = kStarting;
    std::string error_;
    int32_t errorReason_ = 0;
    std::shared_ptr<const std::vector<StoreItem>> sortedItems_;
    std::vector<StorePromo> promos_;
    std::string transactionProduct_;
    int32_t transactionMs_ = 0;
    std::unique_ptr<platform::ActivityIndicatorView> indicator_;
    bool refreshPending_ = false;
    int32_t pendingTab_ = 0;
    Hooks hooks_;
    std::function<int64_t()> clock_;
};
