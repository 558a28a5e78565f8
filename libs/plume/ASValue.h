#pragma once

#include <string>

namespace plume {

// An ActionScript value: undefined, a boolean, a number or a string.
class ASValue {
public:
    enum Kind { UNDEFINED, BOOLEAN, NUMBER, STRING };

    ASValue() = default;
    explicit ASValue(bool value) { setBool(value); }
    explicit ASValue(double value) { setNumber(value); }
    explicit ASValue(const std::string& value) { setString(value); }

    Kind getKind() const { return kind_; }
    void setUndefined() { kind_ = UNDEFINED; }
    void setBool(bool value);
    void setNumber(double value);
    void setString(const std::string& value);

    // A non-zero number (not NaN), a non-empty string, true; undefined is false.
    bool toBool() const;

private:
    Kind kind_ = UNDEFINED;
    bool boolean_ = false;
    double number_ = 0.0;
    std::string text_;
};

} // namespace plume
