#pragma once

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Shop;
class TiXmlDocument;
struct GameOptions;

// What one pass found in the item server's file: read off the frame thread, applied on it.
struct ServerPrices {
    struct Promotion {
        bool all = false;           // "ALL": every item with a server number
        std::vector<int32_t> items; // else these server item numbers, in text order
        int32_t rebate = 0;         // percent
        boost::posix_time::ptime end;
    };

    std::vector<std::pair<int32_t, int32_t>> prices; // server item number, price, in file order
    std::vector<Promotion> promotions;               // those running at the pass, in file order
};

// The item server's prices and promotions, kept in the enciphered file "cuco" under Documents so
// that the last good copy applies while the server cannot be reached.
class OfflineItemsCache {
public:
    static constexpr char kFileName[] = "cuco";

    // A stop request (may be null) ends a wait or a transfer early.
    explicit OfflineItemsCache(const std::atomic<bool>* stopRequested = nullptr) : stop_(stopRequested) {}

    // The items address from the configuration server at the address (an HTTPS address; empty: no
    // server): POST "/config/<client id>", whose JSON answer names it in "offline_items".
    void FetchItemsUrl(const std::string& configAddress);
    // Fetches the items address into a temporary file; only a complete 200 answer that parses as XML
    // replaces "cuco", so a failed download keeps the last good copy. True when it did.
    bool Download();
    // The prices of "cuco" and the promotions that run at the time; false when there is no readable
    // cache.
    static bool Apply(const boost::posix_time::ptime& now, ServerPrices& found);

    // Both false when the document lacks the part.
    static bool ParseItems(const TiXmlDocument& document, ServerPrices& found);
    static bool ParsePromotions(const TiXmlDocument& document, const boost::posix_time::ptime& now,
                                ServerPrices& found);
    static bool Exists();
    // 0 when the file cannot be opened.
    static uint64_t GetFileSize();
    static std::string GetPath();

    const std::string& GetItemsUrl() const { return itemsUrl_; }

private:
    bool Stopping() const { return stop_ && stop_->load(); }

    const std::atomic<bool>* stop_;
    std::string itemsUrl_;
};

// On the frame thread: the prices (1 and above) and the rebates (1-100 percent) to the shop; the
// end of the last running promotion to the options. A price or rebate outside those bounds is refused
// and logged. True when a promotion end was stored.
bool ApplyServerPrices(const ServerPrices& found, Shop& shop, GameOptions& options);
