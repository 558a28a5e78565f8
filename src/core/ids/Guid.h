#pragma once

#include <istream>
#include <string>

// The game's identifier: any text, compared byte for byte. Generated ones are 36 characters,
// lower-case letters grouped 8-4-4-4-12.
class Guid {
public:
    Guid() = default;
    Guid(const char* text) : text_(text ? text : "") {}
    Guid(const std::string& text) : text_(text) {}

    const std::string& GetText() const { return text_; }
    bool operator==(const Guid& other) const { return text_ == other.text_; }
    bool operator!=(const Guid& other) const { return text_ != other.text_; }
    bool operator<(const Guid& other) const { return text_ < other.text_; }

    // Replaces the text with a newly drawn identifier.
    void GenerateRandomGuid();

private:
    std::string text_;
};

// Reads one white-space-delimited word, as the XML layer's typed attribute read expects.
std::istream& operator>>(std::istream& in, Guid& guid);
