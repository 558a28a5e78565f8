/*
 * Turns the store's JSON answer into products and promotions, all or nothing. ParseStoreCatalogue
 * parses the text, ReadList checks each list's kind and length, and ReadProduct and ReadPromo then
 * check and copy the entries one by one. The first failure puts its reason into the error text
 * through Fail and ends the reading with false.
 */
#include "online/store/StoreCatalogue.h"

#include <json/json.h>

#include <cmath>
#include <memory>

namespace {

// Far above what a store lists; a longer answer is damaged.
constexpr Json::ArrayIndex kMaxProducts = 256;
constexpr Json::ArrayIndex kMaxPromos = 32;
// The answer is three levels deep (object, list, product, texts); deeper is damaged.
constexpr int kMaxNesting = 8;
// The last second of year 9999: later end times are damaged.
constexpr int64_t kLastEndSecond = 253402300799;
// Even the last permitted second times this factor is about 2.5e17, well within a signed 64-bit
// number, so the conversion cannot overflow.
constexpr int64_t kMicrosecondsPerSecond = 1000000;

const char* const kTextProperties[] = {"id", "virtual_cash_type", "localized_price",
                                       "localized_regular_price"};
const char* const kWholeProperties[] = {"amount", "promo_amount"};
const char* const kPriceProperties[] = {"price", "regular_price"};
// These are also in kTextProperties; checking them first gives a missing one its own reason, as
// the loop over the texts skips absent members.
const char* const kRequiredProperties[] = {"id", "virtual_cash_type"};

bool Fail(std::string& error, std::string reason) {
    error = std::move(reason);
    return false;
}

bool ReadProduct(const Json::Value& value, StoreItem& item, std::string& error) {
    if (!value.isObject()) return Fail(error, "a product is not an object");
    for (const char* name : kRequiredProperties)
        if (!value[name].isString()) return Fail(error, std::string("a product has no ") + name);
    for (const char* name : kTextProperties) {
        const Json::Value& text = value[name];
        // An absent member and an explicit null both read as null here. The property is then not
        // set, and StoreItem answers null for it.
        if (text.isNull()) continue;
        if (!text.isString()) return Fail(error, std::string("a product's ") + name + " is not a text");
        item.SetStringProperty(name, text.asString());
    }
    for (const char* name : kWholeProperties) {
        const Json::Value& number = value[name];
        if (number.isNull()) continue;
        // isInt goes by value, so 500.0 passes while 500.5 or 3000000000 fails. A 32-bit number is
        // exact as a double, which lets GetIntProperty cast it back without loss.
        if (!number.isInt())
            return Fail(error, std::string("a product's ") + name + " is not a 32-bit whole number");
        item.SetNumberProperty(name, number.asInt());
    }
    for (const char* name : kPriceProperties) {
        const Json::Value& number = value[name];
        if (number.isNull()) continue;
        // The kind is tested first because asDouble throws on a text or list. Finite prices also
        // matter to the catalogue's sorting, where a NaN would break the order.
        if (!number.isNumeric() || !std::isfinite(number.asDouble()) || number.asDouble() < 0)
            return Fail(error, std::string("a product's ") + name + " is not a price");
        item.SetNumberProperty(name, number.asDouble());
    }
    return true;
}

bool ReadPromo(const Json::Value& value, StorePromo& promo, std::string& error) {
    if (!value.isObject() || !value["virtual_cash_type"].isString())
        return Fail(error, "a promotion has no currency");
    promo.currency = value["virtual_cash_type"].asString();
    const Json::Value& end = value["end_time"];
    // A promotion without an end is valid and leaves endTimeUs unset, which differs from an end at
    // second 0.
    if (!end.isNull()) {
        if (!end.isInt64() || end.asInt64() < 0 || end.asInt64() > kLastEndSecond)
            return Fail(error, "a promotion's end_time is not a time");
        promo.endTimeUs = end.asInt64() * kMicrosecondsPerSecond;
    }
    const Json::Value& texts = value["texts"];
    if (texts.isNull()) return true;
    if (!texts.isObject()) return Fail(error, "a promotion's texts are not an object");
    for (const std::string& code : texts.getMemberNames()) {
        if (!texts[code].isString()) return Fail(error, "a promotion's text is not a text");
        promo.texts[code] = texts[code].asString();
    }
    return true;
}

bool ReadList(const Json::Value& root, const char* name, Json::ArrayIndex limit, std::string& error) {
    const Json::Value& list = root[name];
    // A missing list is accepted and counts as empty; the loops in ParseStoreCatalogue then run
    // over a null value and do nothing.
    if (list.isNull()) return true;
    if (!list.isArray()) return Fail(error, std::string(name) + " is not a list");
    if (list.size() > limit) return Fail(error, std::string("too many ") + name);
    return true;
}

} // namespace

// The pointer belongs to the promotion's own map, so it must not outlive the promotion or a change
// of that text.
const char* StorePromo::GetText(const std::string& languageCode) const {
    auto it = texts.find(languageCode);
    return it == texts.end() ? nullptr : it->second.c_str();
}

bool ParseStoreCatalogue(const std::string& body, StoreCatalogue& catalogue, std::string& error) {
    Json::CharReaderBuilder builder;
    builder["stackLimit"] = kMaxNesting;
    // Without this the parser would accept an answer with further text after its JSON value.
    builder["failIfExtra"] = true;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string reason;
    // JsonCpp throws when the nesting passes stackLimit instead of returning false, so both ways
    // of failing are turned into an error text.
    try {
        if (!reader->parse(body.data(), body.data() + body.size(), &root, &reason))
            return Fail(error, "the catalogue is damaged: " + reason);
    } catch (const Json::Exception& failure) {
        return Fail(error, std::string("the catalogue is damaged: ") + failure.what());
    }
    // Must precede the member reads, because JsonCpp raises an error when a list or a number is
    // read by member name.
    if (!root.isObject()) return Fail(error, "the catalogue is not an object");
    if (!ReadList(root, "products", kMaxProducts, error) || !ReadList(root, "promotions", kMaxPromos, error))
        return false;
    // Filled apart from the caller's catalogue and moved over only at the end, so a failure
    // halfway leaves that catalogue as it was.
    StoreCatalogue read;
    for (const Json::Value& value : root["products"]) {
        read.items.emplace_back();
        if (!ReadProduct(value, read.items.back(), error)) return false;
    }
    for (const Json::Value& value : root["promotions"]) {
        read.promos.emplace_back();
        if (!ReadPromo(value, read.promos.back(), error)) return false;
    }
    catalogue = std::move(read);
    return true;
}
