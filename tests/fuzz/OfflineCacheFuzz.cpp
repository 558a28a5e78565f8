// The offline shop cache ("cuco" in Documents): the input as the stored file, then the input's text
// enciphered as the game stores it, each read for its prices and promotions and applied to a shop. The
// reading runs on a thread with the promotions refresher's stack, as in the game, so that a text nested
// deeper than that stack takes is found here too.
#include "FuzzFiles.h"
#include "FuzzInput.h"

#include "core/options/GameOptions.h"
#include "game/economy/Shop.h"
#include "game/social/OfflineItemsCache.h"
#include "game/social/PromotionsRefresher.h"
#include "support/SaveCipherText.h"
#include "twf/thread/Thread.h"

#include <functional>
#include <string>
#include <utility>

namespace {

class OnRefresherStack : public twf::Thread {
public:
    explicit OnRefresherStack(std::function<void()> work)
        : twf::Thread(PromotionsRefresher::kStackSize), work_(std::move(work)) {}
    void run() override { work_(); }

private:
    std::function<void()> work_;
};

void ApplyCache(const std::string& stored) {
    fuzzsupport::sandbox().write("Documents/cuco", stored);
    OnRefresherStack reader([] {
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
    });
    reader.start(twf::THREAD_PRIORITY_NORMAL);
    reader.join();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = fuzzsupport::inputText(data, size);
    ApplyCache(input);
    const std::string stored = testsupport::EncipherSaveText(input);
    if (!stored.empty()) ApplyCache(stored);
    return 0;
}
