#pragma once

#include <cstdint>
#include <string>

// The ten languages of the game by index (the index the options record keeps).
enum LanguageIndex : int32_t {
    LANGUAGE_ENGLISH = 0,
    LANGUAGE_FRENCH = 1,
    LANGUAGE_GERMAN = 2,
    LANGUAGE_SPANISH = 3,
    LANGUAGE_ITALIAN = 4,
    LANGUAGE_BRAZILIAN = 5,
    LANGUAGE_JAPANESE = 6,
    LANGUAGE_RUSSIAN = 7,
    LANGUAGE_KOREAN = 8,
    LANGUAGE_CHINESE = 9,
    LANGUAGE_COUNT = 10, // also "no language"
};

struct LanguageInfo {
    const char* name;         // "English" ... "Chinese"
    const char* fileCode;     // in the text file name: "EN" ... "CN"
    const char* platformCode; // compared with the platform's preferred language
    int32_t portalNumber;     // the community portal's number of the language
};

// The language's row; null for an index outside 0 to 9.
const LanguageInfo* FindLanguage(int32_t index);

// The index whose name equals the text exactly; 10 when none does.
int32_t LanguageIndexByName(const std::string& name);
// The index whose platform code equals the text exactly; 10 when none does.
int32_t LanguageIndexByPlatformCode(const std::string& code);

// The first two letters of the platform code ("zh" for Chinese); empty outside 0 to 9.
std::string LanguageCode(int32_t index);
// "EN" ... "CN"; empty outside 0 to 9.
std::string LanguageFileCode(int32_t index);

// The integer with the language's digit grouping: "," (English, Japanese, Korean, Chinese and any
// other index), "." (German, Italian, Brazilian), and for French and Spanish from 10000 on a space,
// or "&nbsp;" for html, for Russian from 10000 on a space. Negative values keep their sign before
// the grouped digits.
std::string GroupDigits(int64_t value, int32_t language, bool html);

// French capitals with accents (two-byte UTF-8 À Â Ç È É Ê Ë Î Ï Ô Ù Û) become plain capitals.
void StripUpperCaseAccents(std::string& text);
