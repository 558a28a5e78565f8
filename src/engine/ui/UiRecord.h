#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One argument or member handed to a movie's ActionScript: a number, a flag or a text.
class UiValue {
public:
    enum class Kind { Number, Boolean, Text };

    UiValue(double number) : kind_(Kind::Number), number_(number) {}
    UiValue(int32_t number) : kind_(Kind::Number), number_(number) {}
    UiValue(bool flag) : kind_(Kind::Boolean), number_(flag ? 1 : 0) {}
    UiValue(std::string text) : kind_(Kind::Text), text_(std::move(text)) {}
    UiValue(const char* text) : UiValue(std::string(text ? text : "")) {}

    Kind GetKind() const { return kind_; }
    double GetNumber() const { return number_; }
    bool GetBoolean() const { return number_ != 0; }
    const std::string& GetText() const { return text_; }
    // As the HUD records it: numbers as ActionScript prints them, flags "true"/"false", texts as
    // they are.
    std::string ToText() const;

private:
    Kind kind_;
    double number_ = 0;
    std::string text_;
};

// A record handed to ActionScript: its members in the order they were set.
class UiRecord {
public:
    // A member set again keeps its place.
    void Set(const std::string& name, UiValue value);
    // Null when the record has no such member.
    const UiValue* Find(const std::string& name) const;
    std::vector<std::string> GetNames() const;
    const std::vector<std::pair<std::string, UiValue>>& GetMembers() const { return members_; }
    // "{name: value, ...}", texts in double quotes.
    std::string ToText() const;

private:
    std::vector<std::pair<std::string, UiValue>> members_;
};
