/*
 * Builds the list of preferred languages from a list set by hand if there is one, otherwise from
 * the first environment variable with a value, split at colons and mapped name by name. No lock
 * guards the set list, so setting or clearing it must not overlap a read.
 */
#include "platform/locale/Locale.h"

#include <cstdlib>
#include <memory>
#include <sstream>

namespace platform {
namespace {

// Null means that no list is set; a set but empty list still counts and keeps the environment out.
std::unique_ptr<std::vector<std::string>>& scripted() {
    static std::unique_ptr<std::vector<std::string>> languages;
    return languages;
}

const char* firstSetVariable() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return "";
}

} // namespace

std::string platformLanguageOf(const std::string& locale) {
    // Drops the encoding and the modifier, so "zh_TW.UTF-8" is split as "zh" and "TW" and gives
    // "zh-Hant".
    const std::string name = locale.substr(0, locale.find_first_of(".@"));
    const std::string::size_type underscore = name.find('_');
    const std::string language = name.substr(0, underscore);
    if (language.empty() || language == "C" || language == "POSIX") return "";
    const std::string region = underscore == std::string::npos ? "" : name.substr(underscore + 1);
    if (language == "zh") return region == "TW" || region == "HK" || region == "MO" ? "zh-Hant" : "zh-Hans";
    // The regional variants the platform lists apart from their language.
    if ((language == "pt" && region == "PT") || (language == "en" && region == "GB"))
        return language + "-" + region;
    return language;
}

std::vector<std::string> preferredLanguages() {
    if (scripted()) return *scripted();
    std::vector<std::string> languages;
    std::istringstream list(firstSetVariable());
    std::string entry;
    // "pt_BR:C:en_GB" gives "pt" and "en-GB". Repeats are kept: "en_US:en" gives "en" twice.
    while (std::getline(list, entry, ':')) {
        const std::string language = platformLanguageOf(entry);
        if (!language.empty()) languages.push_back(language);
    }
    return languages;
}

void setPreferredLanguages(const std::vector<std::string>& languages) {
    scripted() = std::make_unique<std::vector<std::string>>(languages);
}

void clearPreferredLanguages() {
    scripted().reset();
}

} // namespace platform
