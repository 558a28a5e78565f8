/*
 * Keeps the language table and the text rules that depend on it. Searches by name or platform code
 * return LANGUAGE_COUNT when nothing matches, an index FindLanguage answers with null, so the code
 * lookups then give empty text. GroupDigits takes its separator from the language index, while
 * accent stripping works on the bytes alone.
 */
#include "core/localization/Languages.h"

#include <cstdio>

namespace {

// Rows must stay in LanguageIndex order, because the index is used directly as the array position.
constexpr LanguageInfo kLanguages[LANGUAGE_COUNT] = {
    {"English", "EN", "en", 0},      {"French", "FR", "fr", 1},  {"German", "DE", "de", 2},
    {"Spanish", "SP", "es", 4},      {"Italian", "IT", "it", 3}, {"Brazilian", "BR", "pt", 8},
    {"Japanese", "JP", "ja", 5},     {"Russian", "RU", "ru", 9}, {"Korean", "KO", "ko", 6},
    {"Chinese", "CN", "zh-Hans", 7},
};

constexpr int64_t kSpaceGroupingFrom = 10000;

std::string separatorFor(int64_t magnitude, int32_t language, bool html) {
    switch (language) {
    case LANGUAGE_GERMAN:
    case LANGUAGE_ITALIAN:
    case LANGUAGE_BRAZILIAN:
        return ".";
    case LANGUAGE_FRENCH:
    case LANGUAGE_SPANISH:
        // In French 9999 stays "9999", while 10000 becomes "10 000".
        if (magnitude < kSpaceGroupingFrom) return "";
        return html ? "&nbsp;" : " ";
    case LANGUAGE_RUSSIAN:
        return magnitude < kSpaceGroupingFrom ? "" : " ";
    default:
        return ",";
    }
}

// The plain capital of an accented one: the second byte after 0xC3, or 0 when it is not one.
char plainCapital(unsigned char second) {
    // In UTF-8 these capitals share the lead byte 0xC3; É, for example, is 0xC3 0x89 and gives E.
    switch (second) {
    case 0x80:
    case 0x82:
        return 'A';
    case 0x87:
        return 'C';
    case 0x88:
    case 0x89:
    case 0x8A:
    case 0x8B:
        return 'E';
    case 0x8E:
    case 0x8F:
        return 'I';
    case 0x94:
        return 'O';
    case 0x99:
    case 0x9B:
        return 'U';
    default:
        return 0;
    }
}

} // namespace

const LanguageInfo* FindLanguage(int32_t index) {
    return index >= 0 && index < LANGUAGE_COUNT ? &kLanguages[index] : nullptr;
}

int32_t LanguageIndexByName(const std::string& name) {
    for (int32_t i = 0; i < LANGUAGE_COUNT; ++i)
        if (name == kLanguages[i].name) return i;
    return LANGUAGE_COUNT;
}

int32_t LanguageIndexByPlatformCode(const std::string& code) {
    for (int32_t i = 0; i < LANGUAGE_COUNT; ++i)
        if (code == kLanguages[i].platformCode) return i;
    return LANGUAGE_COUNT;
}

std::string LanguageCode(int32_t index) {
    const LanguageInfo* language = FindLanguage(index);
    // Two characters are kept, which shortens "zh-Hans" to "zh".
    return language ? std::string(language->platformCode, 2) : "";
}

std::string LanguageFileCode(int32_t index) {
    const LanguageInfo* language = FindLanguage(index);
    return language ? language->fileCode : "";
}

std::string GroupDigits(int64_t value, int32_t language, bool html) {
    // Negating as unsigned also works for the smallest int64_t, whose magnitude has no signed
    // counterpart.
    const uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
    char digits[24];
    std::snprintf(digits, sizeof(digits), "%llu", static_cast<unsigned long long>(magnitude));
    // That one magnitude, 2^63, is capped to fit the signed parameter; the cap affects just the
    // choice of separator, not the digits.
    const std::string separator =
        separatorFor(magnitude > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(magnitude), language, html);
    std::string text = value < 0 ? "-" : "";
    const std::string all(digits);
    for (size_t i = 0; i < all.size(); ++i) {
        // A separator goes in wherever a multiple of three digits remains: 1234567 gets one before
        // the 2 (six left) and one before the 5 (three left), giving 1,234,567 in English.
        if (i > 0 && (all.size() - i) % 3 == 0) text += separator;
        text += all[i];
    }
    return text;
}

void StripUpperCaseAccents(std::string& text) {
    std::string plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A lead byte at the very end has no partner and is copied unchanged.
        const char capital =
            i + 1 < text.size() && uint8_t(text[i]) == 0xC3 ? plainCapital(uint8_t(text[i + 1])) : 0;
        if (capital) {
            plain += capital;
            // Skips the second byte, since two bytes became one letter.
            ++i;
        } else {
            plain += text[i];
        }
    }
    text.swap(plain);
}
