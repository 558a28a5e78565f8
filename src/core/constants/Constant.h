#pragma once

#include <cstdint>
#include <string>

// One tuning value: an integer, a float or a text. The numeric word is kept scrambled in memory so
// that the plain value never sits in the entry; the getters do not look at the kind.
class Constant {
public:
    enum Type : int32_t { None = 0, Int = 1, Float = 2, String = 3 };

    Constant();

    int32_t GetInt() const;
    float GetFloat() const; // the word taken as float bits
    std::string GetString() const { return text_; }
    Type GetType() const { return type_; }

    void SetInt(int32_t value);
    void SetFloat(float value);
    void SetString(const std::string& value);

private:
    Type type_;
    uint32_t word_;
    std::string text_;
};
