// The offline shop cache ("cuco" in Documents): the input as the stored file, then the input's text
// enciphered as the game stores it, each read for its prices and promotions and applied to a shop.
#include "FuzzFiles.h"
#include "FuzzInput.h"

#include "core/options/GameOptions.h"
#include "game/economy/OfflineItemsCache.h"
#include "game/economy/Shop.h"
#include "support/SaveCipherText.h"

#include <string>

namespace {

void ApplyCache(const std::string& stored) {
    fuzzsupport::sandbox().write("Documents/cuco", stored);
    const boost::posix_time::ptime now(boost::gregorian::date(2026, 5, 3), boost::posix_time::hours(10));
    ServerPrices found;
    if (!OfflineItemsCache::Apply(now, found)) return;
    Shop shop;
    ShopItem item("ITEM");
    item.SetSoftPrice(100);
    item.SetServerItemId(4);
    shop.AddItem(item);
    GameOptions options;
    ApplyServerPrices(found, shop, options);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = fuzzsupport::inputText(data, size);
    ApplyCache(input);
    const std::string stored = testsupport::EncipherSaveText(input);
    if (!stored.empty()) ApplyCache(stored);
    return 0;
}
