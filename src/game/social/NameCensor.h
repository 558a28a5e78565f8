#pragma once

#include <string>

// Masks the words a player may not give a monster, for the language shown.
class NameCensor {
public:
    // The text with every occurrence of every listed word replaced by as many "*" as it has bytes.
    virtual std::string Censor(const std::string& text) const = 0;

protected:
    ~NameCensor() = default;
};
