/*
 * Holds the values handed to ActionScript and writes them out as text. A record is a flat list
 * searched by name from the front, so its order is that of first setting and each name occurs
 * once.
 */
#include "engine/ui/UiRecord.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int kNumberDigits = 15; // what ActionScript prints of a number

} // namespace

std::string UiValue::ToText() const {
    switch (kind_) {
    case Kind::Boolean:
        return GetBoolean() ? "true" : "false";
    case Kind::Text:
        return text_;
    case Kind::Number:
        break;
    }
    // Handled apart because C libraries spell a printed NaN differently.
    if (std::isnan(number_)) return "NaN";
    char text[32];
    // %g drops trailing zeros, so 3.0 becomes "3" and 0.5 stays "0.5"; sign, 15 digits, point and
    // exponent fit the 32 characters.
    std::snprintf(text, sizeof text, "%.*g", kNumberDigits, number_);
    return text;
}

void UiRecord::Set(const std::string& name, UiValue value) {
    for (auto& member : members_)
        if (member.first == name) {
            member.second = std::move(value);
            return;
        }
    members_.emplace_back(name, std::move(value));
}

const UiValue* UiRecord::Find(const std::string& name) const {
    for (const auto& member : members_)
        if (member.first == name) return &member.second;
    return nullptr;
}

std::vector<std::string> UiRecord::GetNames() const {
    std::vector<std::string> names;
    for (const auto& member : members_)
        names.push_back(member.first);
    return names;
}

std::string UiRecord::ToText() const {
    std::string text = "{";
    for (size_t i = 0; i < members_.size(); ++i) {
        const UiValue& value = members_[i].second;
        const std::string shown = value.ToText();
        // Quotes inside a text are not escaped, so the result is for reading, not parsing.
        text += (i ? ", " : "") + members_[i].first + ": " +
                (value.GetKind() == UiValue::Kind::Text ? "\"" + shown + "\"" : shown);
    }
    return text + "}";
}
