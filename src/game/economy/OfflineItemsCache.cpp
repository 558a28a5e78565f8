/*
 * Keeps an enciphered copy of the item server's price and promotion list on the device and turns
 * it into shop prices. FetchItemsUrl asks the configuration server for the list's address,
 * Download fetches the list and replaces the cache file, Apply deciphers and parses that file into
 * a ServerPrices, and ApplyServerPrices hands the result to the shop and the options. The first
 * two share itemsUrl_, which stays empty when no usable address was found. A failed download
 * leaves the last cache in place, so Apply can work from it without a connection.
 */
#include "game/economy/OfflineItemsCache.h"

#include "TiCPP/BoundedParse.h"
#include "core/constants/ConstantsTable.h"
#include "core/options/GameOptions.h"
#include "core/time/PosixTime.h"
#include "core/version/VersionStrings.h"
#include "engine/save/SaveCodec.h"
#include "game/economy/Shop.h"
#include "game/social/UrlFetcher.h"
#include "online/nexa/ConfigAddress.h"
#include "platform/dynamic/CurlFunctions.h"
#include "twf/fs/Fs.h"
#include "twf/log/Log.h"
#include "twf/thread/Thread.h"
#include "twwebtools/TwWebTools.h"

#include <json/json.h>
#include <tinyxml.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

constexpr char kSecureScheme[] = "https://";
constexpr int kAnswerPollMs = 50;
constexpr long kHttpOk = 200;
// The item file is a short XML list; anything larger is no answer of the item server.
constexpr size_t kMaxAnswerBytes = 4 * 1024 * 1024;
constexpr long kConnectSeconds = 10;
constexpr long kDeadlineSeconds = 60;
constexpr int32_t kMinPrice = 1;
constexpr int32_t kMinRebate = 1;
constexpr int32_t kMaxRebate = 100;
constexpr long kNoNumber = -1;
// The items file nests four deep (the root, "items" or "promos", an entry, its fields); a deeper text
// is no items file. Parsed on the refresher's small stack, a text is held well within that.
constexpr size_t kCacheNesting = 16;

bool IsSecure(const std::string& address) {
    return address.compare(0, std::strlen(kSecureScheme), kSecureScheme) == 0;
}

// A signed decimal from the start of the text (blanks and a sign allowed, 0 without digits), kept
// inside 32 bits.
int32_t Number(const char* text) {
    // strtol stops at the first character that is no digit, so "12abc" gives 12. Where long has 64
    // bits, "3000000000" is cut to 2147483647 below.
    const long value = std::strtol(text, nullptr, 10);
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : int32_t(value);
}

// The text of the element's first child; an element without one counts as absent.
const char* TextOf(const TiXmlElement& element) {
    const TiXmlNode* child = element.FirstChild();
    return child ? child->Value() : nullptr;
}

// The root's first child of the name.
const TiXmlElement* Section(const TiXmlDocument& document, const char* name) {
    const TiXmlElement* root = document.FirstChildElement();
    return root ? root->FirstChildElement(name) : nullptr;
}

// Whether the text has the item server's form "YYYY-MM-DD HH:MM:SS"; the time reader would turn any
// other text into some date rather than refuse it.
bool IsServerTime(const std::string& text) {
    static constexpr char kForm[] = "0000-00-00 00:00:00";
    if (text.size() != sizeof(kForm) - 1) return false;
    // A 0 in the form stands for any digit, and the other characters must match. A month of 13
    // passes here and is left to the check of the parsed time. isdigit needs the cast, since a
    // negative char is undefined for it.
    for (size_t i = 0; i < text.size(); ++i)
        if (kForm[i] == '0' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != kForm[i])
            return false;
    return true;
}

// The numbers each in square brackets, in text order.
std::vector<int32_t> BracketedNumbers(const std::string& text) {
    std::vector<int32_t> numbers;
    // "[12][7]" gives 12 and 7, and "[]" gives 0; a text without an opening bracket gives an empty
    // list.
    for (size_t open = text.find('['); open != std::string::npos; open = text.find('[', open + 1))
        numbers.push_back(Number(text.c_str() + open + 1));
    return numbers;
}

struct Transfer {
    std::string body;
    const std::atomic<bool>* stop;
};

size_t WriteBytes(char* data, size_t size, size_t count, void* target) {
    auto& transfer = *static_cast<Transfer*>(target);
    const size_t bytes = size * count;
    // libcurl delivers the answer in pieces, so the limit is tested against the sum so far;
    // exactly 4194304 bytes still fit.
    if (transfer.body.size() + bytes > kMaxAnswerBytes) return 0; // ends the transfer as failed
    transfer.body.append(data, bytes);
    return bytes;
}

int OnProgress(void* target, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& transfer = *static_cast<Transfer*>(target);
    // libcurl calls this repeatedly during a transfer, which lets a stop request end it before the
    // deadline.
    return transfer.stop && transfer.stop->load() ? 1 : 0; // non-zero aborts
}

bool LogRefused(const char* what) {
    return twf::logAndReturn(false, twf::kStandardOutput, twf::LogSeverity::Warning,
                             (std::string("Item server: ") + what + "\n").c_str());
}

// The text enciphered as the save data is (4-byte length, then XXTEA); false for fewer than 8 bytes.
bool Encipher(const std::string& text, std::string& out) {
    auto length = uint32_t(text.size());
    auto* buffer = new uint8_t[length];
    std::memcpy(buffer, text.data(), length);
    const bool done = SaveCodec::Encrypt(buffer, length);
    if (done) out.assign(reinterpret_cast<const char*>(buffer), length);
    delete[] buffer;
    return done;
}

bool Decipher(const std::string& stored, std::string& text) {
    auto length = uint32_t(stored.size());
    auto* buffer = new uint8_t[length];
    std::memcpy(buffer, stored.data(), length);
    const bool done = SaveCodec::Decrypt(buffer, length);
    if (done) {
        const char* plain = reinterpret_cast<const char*>(buffer);
        // The text ends at the first zero byte, or at the full length if there is none, so the
        // read stays inside the buffer.
        text.assign(plain, strnlen(plain, length));
    }
    delete[] buffer;
    return done;
}

} // namespace

void OfflineItemsCache::FetchItemsUrl(const std::string& configAddress) {
    // Cleared first, so that each early return below leaves no address and Download then does
    // nothing.
    itemsUrl_.clear();
    if (configAddress.empty()) return;
    if (!IsSecure(configAddress)) {
        LogRefused("the configuration address is not an HTTPS address");
        return;
    }
    std::string answer;
    {
        // The block ends the fetcher's life before the answer is parsed. A stop request is noticed
        // at the next poll.
        UrlFetcher fetcher(configAddress + "/config/" + BuildClientId());
        while (fetcher.GetState() == UrlFetcher::kRunning && !Stopping())
            twf::Thread::sleep(kAnswerPollMs);
        answer = fetcher.GetResponse();
    }
    Json::Value reply;
    // A missing key reads as a null value, which isString refuses along with numbers and objects.
    if (answer.empty() || !nexa::ReadConfigurationAnswer(answer, reply) || !reply["offline_items"].isString())
        return;
    const std::string items = reply["offline_items"].asString();
    if (!IsSecure(items)) {
        LogRefused("the items address is not an HTTPS address");
        return;
    }
    itemsUrl_ = items + "?product=" + ConstantText(ConstantId::ClientIdProduct) + "&" +
                ConstantText(ConstantId::OfflineItemsQuery);
}

bool OfflineItemsCache::Download() {
    if (itemsUrl_.empty()) return false;
    const platform::CurlFunctions* curl = platform::curlFunctions();
    if (!curl)
        return LogRefused("the items download needs libcurl, which cannot be loaded; the cache is kept");
    // The deleter is the cleanup function of the loaded library, so the handle is released on
    // every return below.
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl->curl_easy_init(),
                                                                     curl->curl_easy_cleanup);
    if (!handle) return false;
    CURL* easy = handle.get();
    Transfer transfer{std::string(), stop_};
    curl->curl_easy_setopt(easy, CURLOPT_URL, itemsUrl_.c_str());
    curl->curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    curl->curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBytes);
    curl->curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    // Progress calls are off by default; without this line OnProgress would never run.
    curl->curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl->curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl->curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
    // Keeps libcurl from using signals for its timeouts, which do not suit a program with several
    // threads.
    curl->curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl->curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    curl->curl_easy_setopt(easy, CURLOPT_TIMEOUT, kDeadlineSeconds);
    const std::string trusted = twwt::TwWebTools::GetTrustedCertificatesFile();
    if (!trusted.empty()) curl->curl_easy_setopt(easy, CURLOPT_CAINFO, trusted.c_str());
    const CURLcode result = curl->curl_easy_perform(easy);
    long status = 0;
    curl->curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    // A completed transfer can still carry an error page, so the status must be 200 as well.
    // Redirects are not followed by default and fail here too. The status stays 0 when no answer
    // came.
    if (result != CURLE_OK || status != kHttpOk)
        return LogRefused(("the items download failed (" + std::string(curl->curl_easy_strerror(result)) +
                           ", status " + std::to_string(status) + "); the cache is kept")
                              .c_str());
    // The parse is a test: the document is thrown away, and the received bytes are what gets
    // enciphered and stored. An answer that fails here does not reach the cache file.
    TiXmlDocument document;
    std::string stored;
    if (!ticpp::ParseBounded(document, transfer.body, kCacheNesting) || !document.FirstChildElement() ||
        !Encipher(transfer.body, stored))
        return LogRefused("the items file is no XML document; the cache is kept");
    // Written beside the cache and moved over it, so that no half-written cache is ever read.
    const std::string path = GetPath();
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << stored;
        // Flushed and tested before the rename, because a full disk may show up only when the
        // buffer is written out. Leaving the block closes the file.
        if (!out.flush()) return LogRefused("the cache cannot be written");
    }
    std::error_code error;
    std::filesystem::rename(part, path, error);
    return !error || LogRefused("the cache cannot be replaced");
}

bool OfflineItemsCache::Apply(const boost::posix_time::ptime& now, ServerPrices& found) {
    std::ifstream in(GetPath(), std::ios::binary);
    const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    // A missing file reads as empty. On either failure found is left untouched.
    if (stored.empty() || !Decipher(stored, text)) return false;
    TiXmlDocument document;
    // A damaged part applies nothing; a cache nested too deeply is not parsed at all.
    if (!ticpp::ParseBounded(document, text, kCacheNesting))
        LogRefused(("the cache does not parse whole (" + std::string(document.ErrorDesc()) +
                    "): only what comes before the damage applies")
                       .c_str());
    ParseItems(document, found);
    ParsePromotions(document, now, found);
    return true;
}

bool OfflineItemsCache::ParseItems(const TiXmlDocument& document, ServerPrices& found) {
    // Cleared before the section is looked up, so a document without items leaves no prices from
    // an earlier call.
    found.prices.clear();
    const TiXmlElement* items = Section(document, "items");
    if (!items) return false;
    // NextSibling also visits comments and elements of other names; a node without the needed
    // fields drops out at the test below.
    for (const TiXmlNode* node = items->FirstChildElement("item"); node; node = node->NextSibling()) {
        long id = kNoNumber, price = kNoNumber, previous = kNoNumber;
        for (const TiXmlElement* field = node->FirstChildElement(); field;
             field = field->NextSiblingElement()) {
            const char* text = TextOf(*field);
            if (!text) continue;
            const std::string name = field->Value();
            if (name == "item_id") id = Number(text);
            if (name == "price_value") price = Number(text);
            if (name == "previous_price_value") previous = Number(text);
        }
        // An entry needs all three fields, though the previous price is not kept: id 12 with price
        // 99 and no previous price is dropped. A price text without digits reads as 0 and passes
        // here; ApplyServerPrices refuses it.
        if (id != kNoNumber && price != kNoNumber && previous != kNoNumber)
            found.prices.emplace_back(int32_t(id), int32_t(price));
    }
    return true;
}

bool OfflineItemsCache::ParsePromotions(const TiXmlDocument& document, const boost::posix_time::ptime& now,
                                        ServerPrices& found) {
    const TiXmlElement* promos = Section(document, "promos");
    if (!promos) return false;
    for (const TiXmlNode* node = promos->FirstChildElement("promo"); node; node = node->NextSibling()) {
        long number = kNoNumber;
        ServerPrices::Promotion promotion;
        std::string start, end, list;
        for (const TiXmlElement* field = node->FirstChildElement(); field;
             field = field->NextSiblingElement()) {
            const char* text = TextOf(*field);
            if (!text) continue;
            const std::string name = field->Value();
            if (name == "promo_id") number = Number(text);
            if (name == "promo_start") start = text;
            if (name == "expiration") end = text;
            if (name == "rebate") promotion.rebate = Number(text);
            if (name == "items_list") list = text;
        }
        if (number == kNoNumber || !IsServerTime(start) || !IsServerTime(end)) continue;
        // Both ends of the window are exclusive: a promotion from 10:00 to 12:00 is skipped at
        // exactly 10:00, kept at 11:00 and skipped again at 12:00.
        const boost::posix_time::ptime from = ParsePosixTime(start);
        promotion.end = ParsePosixTime(end);
        // A time that is no date is no window: the promotion is skipped.
        if (from.is_special() || promotion.end.is_special() || !(from < now && now < promotion.end)) continue;
        // The word must match exactly. Any other text is read as bracketed numbers, and one
        // without brackets gives a promotion that names no item.
        promotion.all = list == "ALL";
        if (!promotion.all) promotion.items = BracketedNumbers(list);
        found.promotions.push_back(promotion);
    }
    return true;
}

std::string OfflineItemsCache::GetPath() {
    char path[twf::kMaxPath];
    twf::Fs::resolve(kFileName, twf::FS_LOCATION_DOCUMENTS, path);
    return path;
}

bool OfflineItemsCache::Exists() {
    // With the error_code overload a missing file gives false instead of an exception.
    std::error_code error;
    return std::filesystem::is_regular_file(GetPath(), error);
}

uint64_t OfflineItemsCache::GetFileSize() {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(GetPath(), error);
    // On failure file_size returns the largest number rather than 0, hence the test.
    return error ? 0 : uint64_t(size);
}

bool ApplyServerPrices(const ServerPrices& found, Shop& shop, GameOptions& options) {
    for (const auto& [item, price] : found.prices) {
        if (price >= kMinPrice)
            shop.SetServerItemPrice(item, price);
        else
            LogRefused(
                ("price " + std::to_string(price) + " of item " + std::to_string(item) + " refused").c_str());
    }
    bool stored = false;
    for (const ServerPrices::Promotion& promotion : found.promotions) {
        // Rebates from 0 to 100 percent are accepted; -5 or 101 is logged, and that promotion
        // leaves the options as they were.
        if (promotion.rebate < 0 || promotion.rebate > kMaxRebate) {
            LogRefused(("rebate " + std::to_string(promotion.rebate) + "% refused").c_str());
            continue;
        }
        // A rebate of 0 changes no price, yet the promotion runs until its end.
        if (promotion.rebate >= kMinRebate) {
            if (promotion.all) shop.ApplyRebateToAll(promotion.rebate);
            for (int32_t item : promotion.items)
                shop.ApplyRebateToServerItem(item, promotion.rebate);
        }
        // A later promotion in the list overwrites the end time of an earlier one. The function
        // returns true once any has been stored.
        options.promotionEndTime = promotion.end;
        stored = true;
    }
    return stored;
}
