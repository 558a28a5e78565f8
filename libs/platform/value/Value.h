#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// A value as the platform hands it over in dictionaries (notification payloads, launch options):
// null, text, number, array or dictionary. Dictionary keys keep the order they were added in, which
// is the platform's enumeration order.
class Value {
public:
    enum class Kind { Null, Text, Number, Array, Dictionary };
    using Entry = std::pair<std::string, Value>;

    Value() = default;
    static Value text(std::string text);
    static Value number(double number);
    static Value array(std::vector<Value> items);
    static Value dictionary(std::vector<Entry> entries);

    Kind kind() const { return kind_; }
    const std::string& asText() const { return text_; }
    double asNumber() const { return number_; }
    const std::vector<Value>& items() const { return items_; }
    const std::vector<Entry>& entries() const { return entries_; }

    // The entry under `key` of a dictionary; null when absent or not a dictionary.
    const Value* find(const std::string& key) const;
    // A number's display text: integers without a fraction ("5"), others as the shortest exact form.
    std::string displayText() const;
    // The whole value as a log line shows it: {key = value; ...}, (item, ...), texts and numbers bare.
    std::string description() const;

private:
    Kind kind_ = Kind::Null;
    std::string text_;
    double number_ = 0;
    std::vector<Value> items_;
    std::vector<Entry> entries_;
};

} // namespace platform
