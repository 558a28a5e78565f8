#pragma once

#include <string>
#include <vector>

namespace platform {

// The user's preferred languages, most preferred first, in the platform's form: a language code
// ("en", "fr"), with a region or script where the platform lists one apart ("pt-PT", "en-GB",
// "zh-Hans", "zh-Hant"). From the
// environment (LANGUAGE, else LC_ALL, LC_MESSAGES, LANG) unless a test set its own list.
std::vector<std::string> preferredLanguages();
void setPreferredLanguages(const std::vector<std::string>& languages);
void clearPreferredLanguages(); // back to the environment

// One POSIX locale name in the platform's form: "pt_BR.UTF-8" "pt", "en_GB" "en-GB", "zh_CN" "zh-Hans";
// empty for "C" and "POSIX".
std::string platformLanguageOf(const std::string& locale);

} // namespace platform
