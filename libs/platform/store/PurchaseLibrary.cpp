#include "platform/store/PurchaseLibrary.h"

#include "platform/device/Device.h"

#include <utility>

namespace platform {
namespace {

// The library's reason for a store it cannot reach.
constexpr int32_t kNoStoreReason = 0;

struct StoreStandIn {
    std::optional<CatalogueAnswer> scripted;
    bool catalogueRequested = false;
    bool purchaseRunning = false;
    std::optional<PurchaseOutcome> outcome;
    std::vector<std::string> started;
};

StoreStandIn& store() {
    static StoreStandIn instance;
    return instance;
}

} // namespace

void requestStoreCatalogue() {
    store().catalogueRequested = true;
}

std::optional<CatalogueAnswer> takeStoreCatalogueAnswer() {
    StoreStandIn& state = store();
    if (!std::exchange(state.catalogueRequested, false)) return std::nullopt;
    if (state.scripted) return state.scripted;
    log("Store: no store to ask for products\n");
    return CatalogueAnswer{false, std::string(), kNoStoreReason};
}

void startStorePurchase(const std::string& productId, int32_t quantity) {
    StoreStandIn& state = store();
    state.started.push_back(productId);
    state.purchaseRunning = true;
    state.outcome.reset();
    log("Store: buying %d of %s\n", quantity, productId.c_str());
}

std::optional<PurchaseOutcome> takeStorePurchaseOutcome() {
    StoreStandIn& state = store();
    if (!state.purchaseRunning || !state.outcome) return std::nullopt;
    state.purchaseRunning = false;
    return std::exchange(state.outcome, std::nullopt);
}

void scriptStoreCatalogue(CatalogueAnswer answer) {
    store().scripted = std::move(answer);
}

void scriptStorePurchase(PurchaseOutcome outcome) {
    store().outcome = outcome;
}

const std::vector<std::string>& startedStorePurchases() {
    return store().started;
}

void resetStore() {
    store() = StoreStandIn{};
}

} // namespace platform
