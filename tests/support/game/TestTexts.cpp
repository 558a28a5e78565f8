/*
 * Writes one text file per language into a temporary folder and opens a localization service over
 * them. The constructor points the framework globals at the object's own file system and turns the
 * search paths off; the destructor puts both back, so objects must be destroyed in reverse order
 * of creation. NumberedTables makes table lists in which a text sits at a known table and entry
 * number.
 */
#include "TestTexts.h"

#include "core/localization/Languages.h"
#include "lumora/io/TwfFileSystem.h"
#include "twf/core/Globals.h"

#include <gtest/gtest.h>

namespace gametest {

TestTexts::TestTexts(const TablesOf& tablesOf) {
    if (!twf::Globals::getInstance()) twf::Globals::create(0, nullptr);
    savedFs_ = twf::Globals::getInstance()->fs;
    twf::Globals::getInstance()->fs = &fs_;
    fs_.setBundlePath((dir_.path() + "/").c_str());
    // An application launched earlier in the process may have left its data folders searched first.
    searchPathsWereOn_ = twf::Fs::getSearchPathCount() > 0;
    twf::Fs::enableSearchPaths(false);
    for (int32_t language = 0; language < LANGUAGE_COUNT; ++language) {
        std::string bytes, error;
        EXPECT_TRUE(sampledata::FormatLangFile(tablesOf(language), bytes, error)) << error;
        EXPECT_TRUE(sampledata::WriteBinaryFile(
            dir_.file("texts/text." + LanguageFileCode(language) + ".lang"), bytes, error))
            << error;
    }
    service_ = new LocalizationService();
    service_->SetFileSystem(new lumora::io::CTwfFileSystem(fs_));
}

TestTexts::~TestTexts() {
    // The reference is given up while the file system the service reads through still exists.
    service_.reset();
    twf::Globals::getInstance()->fs = savedFs_;
    twf::Fs::enableSearchPaths(searchPathsWereOn_);
}

std::vector<sampledata::LangTable> NumberedTables(int32_t table, int32_t firstEntry,
                                                  const std::vector<sampledata::LangEntry>& texts) {
    // One more than the number asked for, so table 0 still gives back() a table to return.
    std::vector<sampledata::LangTable> tables(size_t(table) + 1);
    for (size_t t = 0; t < tables.size(); ++t)
        tables[t].name = "Table" + std::to_string(t);
    std::vector<sampledata::LangEntry>& entries = tables.back().entries;
    // With firstEntry 3 the fillers are KEY_0 to KEY_2, and texts[0] becomes entry 3.
    for (int32_t entry = 0; entry < firstEntry; ++entry)
        entries.push_back({"KEY_" + std::to_string(entry), "filler"});
    entries.insert(entries.end(), texts.begin(), texts.end());
    return tables;
}

} // namespace gametest
