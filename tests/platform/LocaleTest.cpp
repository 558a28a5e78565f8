/*
 * Checks how POSIX locale names become the platform's language names, and where the list of
 * preferred languages comes from: the LANGUAGE variable, or a scripted list while one is set. The
 * tests change process-wide state, so LanguageVariable restores the environment and the scripted
 * list is cleared again.
 */
#include "platform/locale/Locale.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Sets LANGUAGE for one test and puts the previous value back.
class LanguageVariable {
public:
    explicit LanguageVariable(const char* value) {
        // The old value is copied because setenv may invalidate the pointer that getenv returned.
        if (const char* previous = std::getenv("LANGUAGE")) saved_ = previous, hadValue_ = true;
        setenv("LANGUAGE", value, 1);
    }
    ~LanguageVariable() {
        if (hadValue_)
            setenv("LANGUAGE", saved_.c_str(), 1);
        else
            unsetenv("LANGUAGE");
    }

private:
    std::string saved_;
    // Tells a variable that was unset from one set to nothing; the first has to be removed again,
    // not set.
    bool hadValue_ = false;
};

TEST(LocaleTest, PosixNamesInThePlatformsForm) {
    // Encoding and modifier are dropped, and the region stays only where it matters here: "en_US"
    // gives "en" but "en_GB" gives "en-GB". Chinese turns its region into a script, with the
    // simplified one when no region is given.
    const std::pair<const char*, const char*> cases[] = {{"en_US.UTF-8", "en"},
                                                         {"en_GB.UTF-8", "en-GB"},
                                                         {"fr_FR@euro", "fr"},
                                                         {"pt_BR", "pt"},
                                                         {"pt_PT.UTF-8", "pt-PT"},
                                                         {"zh_CN.UTF-8", "zh-Hans"},
                                                         {"zh_TW", "zh-Hant"},
                                                         {"zh", "zh-Hans"},
                                                         {"de", "de"},
                                                         {"C", ""},
                                                         {"POSIX", ""},
                                                         {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(c.second, platform::platformLanguageOf(c.first)) << c.first;
}

TEST(LocaleTest, TheLanguageVariableListsInOrder) {
    // The guard needs a name: an unnamed temporary would put the old value back before the next
    // line.
    const LanguageVariable language("fr_FR:en_GB:C");
    // "C" names no language, so three entries give a list of two.
    EXPECT_EQ((std::vector<std::string>{"fr", "en-GB"}), platform::preferredLanguages());
}

TEST(LocaleTest, ScriptedListWinsUntilCleared) {
    const LanguageVariable language("de_DE");
    platform::setPreferredLanguages({"ja", "en"});
    EXPECT_EQ((std::vector<std::string>{"ja", "en"}), platform::preferredLanguages());
    platform::clearPreferredLanguages();
    // With the script cleared, the variable set above counts again.
    EXPECT_EQ((std::vector<std::string>{"de"}), platform::preferredLanguages());
}

} // namespace
