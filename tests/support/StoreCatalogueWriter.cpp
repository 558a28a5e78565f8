/*
 * Writes store products and promotions as one compact JSON text. ObjectText builds an object
 * member by member and leaves out optional fields without a value, listText joins finished objects
 * into an array, and storeCatalogueText puts both arrays under one root object.
 */
#include "support/StoreCatalogueWriter.h"

#include <cstdio>

namespace testsupport {
namespace {

std::string catalogueQuoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string catalogueNumber(double value) {
    char text[32];
    // Seventeen significant digits give back the exact double when parsed, at the price of longer
    // text: 0.1 is written as 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

class ObjectText {
public:
    // The value is inserted as it stands, so it must already be JSON: quoted text, a number, or a
    // finished list or object.
    void add(const char* name, const std::string& value) {
        // The first member brings the opening brace and later ones a comma; the closing brace
        // comes only from done().
        text_ += (text_.empty() ? "{" : ",") + catalogueQuoted(name) + ":" + value;
    }
    // Without a value the key is left out altogether, not written as null; a text that is present
    // is quoted here, unlike in the overload above.
    void add(const char* name, const std::optional<std::string>& value) {
        if (value) add(name, catalogueQuoted(*value));
    }
    void add(const char* name, const std::optional<double>& value) {
        if (value) add(name, catalogueNumber(*value));
    }
    // With no member added the opening brace was never written, so both braces are supplied here.
    std::string done() const { return text_.empty() ? "{}" : text_ + "}"; }

private:
    std::string text_;
};

template <class Record, class Writer> std::string listText(const std::vector<Record>& records, Writer write) {
    std::string text = "[";
    // Text longer than the opening bracket means that a record came before, so a comma is due.
    for (const Record& record : records)
        text += (text.size() > 1 ? "," : "") + write(record);
    return text + "]";
}

} // namespace

std::string storeCatalogueText(const std::vector<StoreProductRecord>& products,
                               const std::vector<StorePromoRecord>& promos) {
    ObjectText root;
    root.add("products", listText(products, [](const StoreProductRecord& product) {
                 ObjectText object;
                 object.add("id", product.id);
                 object.add("virtual_cash_type", product.cashType);
                 object.add("amount", product.amount);
                 object.add("promo_amount", product.promoAmount);
                 object.add("price", product.price);
                 object.add("regular_price", product.regularPrice);
                 object.add("localized_price", product.localizedPrice);
                 object.add("localized_regular_price", product.localizedRegularPrice);
                 return object.done();
             }));
    root.add("promotions", listText(promos, [](const StorePromoRecord& promo) {
                 ObjectText texts;
                 for (const auto& [code, text] : promo.texts)
                     texts.add(code.c_str(), catalogueQuoted(text));
                 ObjectText object;
                 object.add("virtual_cash_type", catalogueQuoted(promo.cashType));
                 // Written even for a promotion without texts, where it reads {}.
                 object.add("texts", texts.done());
                 object.add("end_time", promo.endTime);
                 return object.done();
             }));
    return root.done();
}

// Fills in the four given fields and leaves the others as the record initialises them.
StoreProductRecord storeProduct(const std::string& id, const std::string& cashType, double amount,
                                double price) {
    StoreProductRecord product;
    product.id = id;
    product.cashType = cashType;
    product.amount = amount;
    product.price = price;
    return product;
}

} // namespace testsupport
