/*
 * Builds language tables in which two known texts sit at fixed positions, padded with filler, and
 * hands the builder to the text service.
 */
#include "ShellTexts.h"

#include "core/localization/Languages.h"
#include "sampledata/LangFile.h"

namespace shelltest {
namespace {

// Table and entry are the halves of a text id: 0x1009e is table 1, entry 158, and 0x50007 is table
// 5, entry 7.
constexpr int kButtonTable = 1;
constexpr int kButtonEntry = 158;
constexpr int kTitleTable = 5;
constexpr int kTitleEntry = 7;

// Tables 0 to 5 with filler entries up to the two texts.
std::vector<sampledata::LangTable> Tables(int32_t language) {
    std::vector<sampledata::LangTable> tables(kTitleTable + 1);
    for (size_t t = 0; t < tables.size(); ++t) {
        tables[t].name = "Table" + std::to_string(t);
        // Entries count from 0, so 158 fillers put the button text appended below at 158.
        const int count = t == kButtonTable ? kButtonEntry : t == kTitleTable ? kTitleEntry : 1;
        for (int e = 0; e < count; ++e)
            tables[t].entries.push_back({"KEY_" + std::to_string(e), "filler"});
    }
    tables[kButtonTable].entries.push_back({"BUTTON_OK", ShellTexts::Button(language)});
    tables[kTitleTable].entries.push_back({"ALERT_TITLE", ShellTexts::Title(language)});
    return tables;
}

} // namespace

ShellTexts::ShellTexts() : texts_(&Tables) {}

std::string ShellTexts::Title(int32_t language) {
    return "Island news " + LanguageFileCode(language);
}

std::string ShellTexts::Button(int32_t language) {
    return "Fine " + LanguageFileCode(language);
}

} // namespace shelltest
