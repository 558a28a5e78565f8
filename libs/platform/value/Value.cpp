#include "platform/value/Value.h"

#include <cmath>
#include <cstdio>

namespace platform {

Value Value::text(std::string text) {
    Value value;
    value.kind_ = Kind::Text;
    value.text_ = std::move(text);
    return value;
}

Value Value::number(double number) {
    Value value;
    value.kind_ = Kind::Number;
    value.number_ = number;
    return value;
}

Value Value::array(std::vector<Value> items) {
    Value value;
    value.kind_ = Kind::Array;
    value.items_ = std::move(items);
    return value;
}

Value Value::dictionary(std::vector<Entry> entries) {
    Value value;
    value.kind_ = Kind::Dictionary;
    value.entries_ = std::move(entries);
    return value;
}

const Value* Value::find(const std::string& key) const {
    if (kind_ != Kind::Dictionary) return nullptr;
    for (const Entry& entry : entries_)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

std::string Value::displayText() const {
    switch (kind_) {
    case Kind::Text:
        return text_;
    case Kind::Number: {
        char buffer[64];
        if (std::isfinite(number_) && number_ == std::floor(number_) && std::fabs(number_) < 1e15)
            std::snprintf(buffer, sizeof(buffer), "%.0f", number_);
        else
            std::snprintf(buffer, sizeof(buffer), "%.17g", number_);
        return buffer;
    }
    default:
        return {};
    }
}

std::string Value::description() const {
    std::string text;
    switch (kind_) {
    case Kind::Dictionary:
        text = "{";
        for (const Entry& entry : entries_)
            text += entry.first + " = " + entry.second.description() + "; ";
        return text + "}";
    case Kind::Array:
        text = "(";
        for (size_t i = 0; i < items_.size(); ++i)
            text += (i ? ", " : "") + items_[i].description();
        return text + ")";
    case Kind::Null:
        return "<null>";
    default:
        return displayText();
    }
}

} // namespace platform
