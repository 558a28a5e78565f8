#pragma once

#include <cstdint>
#include <string>
#include <vector>

class LocalizationService;

// One value for a text's printf-style field: a text for "%s" or an integer for "%d" and "%i".
struct FormatArgument {
    FormatArgument(int32_t value) : number(value) {}
    FormatArgument(std::string value) : text(std::move(value)), isText(true) {}

    int64_t number = 0;
    std::string text;
    bool isText = false;
};

// The format with its fields filled: each "%s" takes the next text argument, each "%d" or "%i" the
// next integer; "%%" is a percent sign. The texts come from data files that language packs bring, so
// they are never handed to printf: any other field, and a field whose kind has no argument left, stays
// as it is written. Cut at 2047 bytes.
std::string FormatString(const std::string& format, const std::vector<FormatArgument>& arguments);

// The localized text of the id with the value in its first field; empty without a service.
std::string FormatLocalizedString(const LocalizationService* texts, uint32_t textId, int32_t value);
