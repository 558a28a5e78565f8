#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The purchase library under the game's store client: it fetches the product catalogue and runs
// purchases. No store answers on this machine: a catalogue request fails unless a test scripted an
// answer or the setting FABLEMOOR_STORE_PRODUCTS names the run's product file (the catalogue as the
// store sends it, at most 256 KiB), and a purchase ends as the test scripted it (failed otherwise).
// Answers are taken by the client on its frame, never pushed.

struct CatalogueAnswer {
    bool ok = false;
    // The catalogue as the store sends it (products and promotions), when ok.
    std::string body;
    // The library's error reason, when not ok.
    int32_t errorReason = 0;
};

enum class PurchaseOutcome { Succeeded, Failed, Cancelled };

void requestStoreCatalogue();
// The answer to the last request once it came; nothing while none is pending.
std::optional<CatalogueAnswer> takeStoreCatalogueAnswer();

void startStorePurchase(const std::string& productId, int32_t quantity);
// The end of the running purchase once it came; nothing while it runs or none runs.
std::optional<PurchaseOutcome> takeStorePurchaseOutcome();

// For tests: the answer of every later catalogue request, and the end of the running purchase.
void scriptStoreCatalogue(CatalogueAnswer answer);
void scriptStorePurchase(PurchaseOutcome outcome);
const std::vector<std::string>& startedStorePurchases();
void resetStore();

} // namespace platform
