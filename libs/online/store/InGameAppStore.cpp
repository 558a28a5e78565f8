/*
 * Runs the shop's purchases as a state machine that Update moves on by at most one state per call.
 * The platform's purchase library is polled: Update asks for the catalogue, TakeCatalogue waits
 * for its answer, and a parsed answer leads to kReady. RequestTransaction is accepted only there,
 * and the purchase then ends through EndTransaction before the state returns to kReady. Init must
 * come first, since Update does nothing without it.
 */
#include "online/store/InGameAppStore.h"

#include "platform/device/Device.h"
#include "platform/store/PurchaseLibrary.h"
#include "platform/ui/ViewKinds.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <utility>

namespace {

const char* const kCurrencyNames[] = {"gold", "credit", "social"};

constexpr const char* kProductPrefix = "com.tarnwick.Fablemoor.";
constexpr int32_t kNameTable = 19;
// A text id holds its table in the upper 16 bits and the entry in the lower 16, so table 19 starts
// at 19 * 65536 = 1245184.
constexpr int32_t kEntriesPerTable = 65536;
constexpr int32_t kNumberDigits = 2;
// Each pack kind's names in table 19: two entries per pack, the first pack's at this entry.
struct PackNames {
    const char* kind;
    int32_t firstEntry;
};
// The first entries lie 12 apart, which is room for six packs of two entries per kind.
const PackNames kPackNames[] = {{"crystal", 32}, {"gold", 44}, {"social", 56}};
constexpr int32_t kEntriesPerPack = 2;

// The strcmp needs both currency texts to be present; ParseStoreCatalogue guarantees it by
// refusing a product without "virtual_cash_type". A missing price or amount sorts as 0.
bool SortsBefore(const StoreItem& a, const StoreItem& b) {
    const int order =
        std::strcmp(a.GetStringProperty("virtual_cash_type"), b.GetStringProperty("virtual_cash_type"));
    if (order != 0) return order < 0;
    if (a.GetNumberProperty("price") != b.GetNumberProperty("price"))
        return a.GetNumberProperty("price") < b.GetNumberProperty("price");
    return a.GetIntProperty("amount") < b.GetIntProperty("amount");
}

int64_t SystemNowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

InGameAppStore::InGameAppStore() : clock_(&SystemNowUs) {}
InGameAppStore::~InGameAppStore() = default;

void InGameAppStore::Init() {
    initialized_ = true;
    state_ = kStarting;
}

// After Init the first call reaches kStarted, the second sends the catalogue request and the third
// is the earliest that can take the answer. kCatalogueFailed has no case of its own, so it lasts
// until Reset or Init.
void InGameAppStore::Update(int32_t elapsedMs) {
    if (!initialized_) return;
    switch (state_) {
    case kReset:
        state_ = kStarting;
        break;
    case kStarting:
        state_ = kStarted;
        break;
    case kStarted:
        platform::requestStoreCatalogue();
        state_ = kRequestingCatalogue;
        break;
    case kRequestingCatalogue:
        TakeCatalogue();
        break;
    case kReady:
        if (refreshPending_) {
            // Cleared before the hook runs, so a refresh asked for inside the hook is kept for a
            // later update.
            refreshPending_ = false;
            if (hooks_.refreshShop) hooks_.refreshShop(pendingTab_);
        }
        break;
    case kTransactionRequested:
        TakeTransactionEnd(elapsedMs);
        break;
    // The end states last until the next update, which gives callers polling GetState a chance to
    // see how the purchase ended.
    case kTransactionSucceeded:
    case kTransactionFailed:
        state_ = kReady;
        break;
    default:
        break;
    }
}

void InGameAppStore::TakeCatalogue() {
    std::optional<platform::CatalogueAnswer> answer = platform::takeStoreCatalogueAnswer();
    // No answer yet: the state stays and the next update asks again.
    if (!answer) return;
    StoreCatalogue catalogue;
    if (!answer->ok) {
        errorReason_ = answer->errorReason;
        error_ = "the store refused the catalogue (reason " + std::to_string(errorReason_) + ")";
    } else if (ParseStoreCatalogue(answer->body, catalogue, error_)) {
        // Products equal in currency, price and amount keep the order the store sent them in.
        std::stable_sort(catalogue.items.begin(), catalogue.items.end(), SortsBefore);
        // A new list replaces the pointer and the old one is not altered, so a StoreItemListRef
        // handed out earlier keeps reading its own products.
        sortedItems_ = std::make_shared<const std::vector<StoreItem>>(std::move(catalogue.items));
        promos_ = std::move(catalogue.promos);
        error_.clear();
        state_ = kReady;
        return;
    }
    platform::log("InGameAppStore: no catalogue: %s\n", error_.c_str());
    state_ = kCatalogueFailed;
}

void InGameAppStore::TakeTransactionEnd(int32_t elapsedMs) {
    // The outcome is looked for before the time is counted, so one that arrives in the very update
    // that would time out still counts.
    if (std::optional<platform::PurchaseOutcome> outcome = platform::takeStorePurchaseOutcome()) {
        EndTransaction(*outcome);
        return;
    }
    // A negative step counts as 0. With 119990 ms gone, a step of 16 gives 120006, which reaches
    // the limit of 120000 and ends the purchase as failed.
    transactionMs_ += std::max(elapsedMs, 0);
    if (transactionMs_ >= kTransactionTimeoutMs) {
        platform::log("InGameAppStore: the purchase of %s timed out\n", transactionProduct_.c_str());
        EndTransaction(platform::PurchaseOutcome::Failed);
    }
}

void InGameAppStore::EndTransaction(platform::PurchaseOutcome outcome) {
    // The state changes before the hook is called, so the hook sees the final state. A new
    // RequestTransaction from inside it is refused, because kReady only returns with the next
    // update.
    state_ = outcome == platform::PurchaseOutcome::Succeeded ? kTransactionSucceeded : kTransactionFailed;
    if (hooks_.transactionEnded) hooks_.transactionEnded(transactionProduct_, outcome);
}

void InGameAppStore::NextDebugMode() {
    debugMode_ = (debugMode_ + 1) % kDebugModes;
}

bool InGameAppStore::IsStoreUnavailable() const {
    // errorReason_ is not cleared by a later good catalogue, so it only means something together
    // with the failed state.
    return state_ == kCatalogueFailed && errorReason_ == kStoreUnavailableReason;
}

StoreItemListRef InGameAppStore::GetSortedItemList() const {
    // Relies on the numeric order of the states: start-up, reset and failure lie below kReady,
    // while the transaction states lie above it and still give the list.
    if (state_ < kReady) return StoreItemListRef();
    return StoreItemListRef(sortedItems_);
}

const StorePromo* InGameAppStore::GetPromo(int32_t index) const {
    if (index < 0 || index >= GetPromoCount()) return nullptr;
    return &promos_[index];
}

bool InGameAppStore::HasCurrencyPromo(int32_t type) const {
    if (type < 0 || type >= static_cast<int32_t>(std::size(kCurrencyNames))) return false;
    return std::any_of(promos_.begin(), promos_.end(),
                       [type](const StorePromo& promo) { return promo.currency == kCurrencyNames[type]; });
}

std::optional<int64_t> InGameAppStore::GetPromoTimeLeft() const {
    if (promos_.empty() || !promos_.front().endTimeUs) return std::nullopt;
    return std::max<int64_t>(*promos_.front().endTimeUs - clock_(), 0);
}

bool InGameAppStore::RequestTransaction(const std::string& productId, int32_t quantity) {
    if (state_ != kReady) return false;
    transactionProduct_ = productId;
    transactionMs_ = 0;
    // Leaving kReady before the purchase starts is what keeps a second one from being accepted
    // meanwhile.
    state_ = kTransactionRequested;
    platform::startStorePurchase(productId, quantity);
    return true;
}

void InGameAppStore::ShowActivityIndicator(int32_t tab) {
    pendingTab_ = tab;
    refreshPending_ = true;
    // A spinner already up is kept; a repeated call just changes the tab to be filled.
    if (indicator_) return;
    indicator_ = std::make_unique<platform::ActivityIndicatorView>();
    if (platform::Window* window = platform::keyWindow()) {
        const platform::Rect bounds = window->frame();
        indicator_->setCenter({bounds.width / 2, bounds.height / 2});
        window->addSubview(indicator_.get());
    }
    indicator_->startAnimating();
}

void InGameAppStore::HideActivityIndicator() {
    indicator_.reset();
    // Hiding the spinner also drops the waiting refresh, so refreshShop is not called for it.
    refreshPending_ = false;
}

void InGameAppStore::ShowStoreMessage(int32_t index) {
    if (hooks_.showMessage) hooks_.showMessage(index);
}

// Returns 0 for an id it cannot name. After the prefix, "gold03" matches the kind "gold" and ends
// in number 3, giving 1245184 + 44 + 2 * 2 = 1245232. Text between kind and digits is ignored.
int32_t InGameAppStore::GetItemDisplayNameTextId(const std::string& productId) {
    const size_t prefixLength = std::strlen(kProductPrefix);
    if (productId.compare(0, prefixLength, kProductPrefix) != 0) return 0;
    const std::string name = productId.substr(prefixLength);
    if (name.size() < static_cast<size_t>(kNumberDigits)) return 0;
    const std::string digits = name.substr(name.size() - kNumberDigits);
    if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); })) return 0;
    const int32_t number = std::stoi(digits);
    // Pack numbers start at 1; "00" would point two entries before the kind's first.
    if (number < 1) return 0;
    for (const PackNames& pack : kPackNames)
        if (name.compare(0, std::strlen(pack.kind), pack.kind) == 0)
            return kNameTable * kEntriesPerTable + pack.firstEntry + kEntriesPerPack * (number - 1);
    return 0;
}
