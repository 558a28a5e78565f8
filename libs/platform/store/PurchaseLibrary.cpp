#include "platform/store/PurchaseLibrary.h"

#include "platform/device/Device.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <utility>

namespace platform {
namespace {

// The library's reason for a store it cannot reach.
constexpr int32_t kNoStoreReason = 0;
// The setting naming a product file: the catalogue a run's store answers, as the store sends it.
constexpr char kProductFileSetting[] = "FABLEMOOR_STORE_PRODUCTS";
// Far above any catalogue; a longer file is not one.
constexpr size_t kMaxProductFileBytes = 256 * 1024;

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

// The product file's catalogue; nothing without the setting or when the file cannot be read whole.
std::optional<CatalogueAnswer> productFileAnswer() {
    const char* path = std::getenv(kProductFileSetting);
    if (!path || !*path) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string body(kMaxProductFileBytes + 1, '\0');
    in.read(&body[0], std::streamsize(body.size()));
    body.resize(size_t(std::max<std::streamsize>(in.gcount(), 0)));
    if (in.bad() || body.empty() || body.size() > kMaxProductFileBytes) {
        log("Store: cannot read the product file %s\n", path);
        return std::nullopt;
    }
    return CatalogueAnswer{true, std::move(body), 0};
}

} // namespace

void requestStoreCatalogue() {
    store().catalogueRequested = true;
}

std::optional<CatalogueAnswer> takeStoreCatalogueAnswer() {
    StoreStandIn& state = store();
    if (!std::exchange(state.catalogueRequested, false)) return std::nullopt;
    if (state.scripted) return state.scripted;
    if (std::optional<CatalogueAnswer> file = productFileAnswer()) return file;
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
