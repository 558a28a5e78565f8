#pragma once

#include "core/localization/LocalizationService.h"
#include "sampledata/LangFile.h"
#include "support/TempDir.h"
#include "twf/fs/Fs.h"

#include <boost/intrusive_ptr.hpp>

#include <functional>
#include <vector>

namespace gametest {

// Text files of the test's own for every language, written by the sample-data writer, read through a
// localization service over them. The framework globals use their file system while it lives: make
// it after the application object, which takes the globals' file system for its own.
class TestTexts {
public:
    using TablesOf = std::function<std::vector<sampledata::LangTable>(int32_t language)>;

    explicit TestTexts(const TablesOf& tablesOf);
    ~TestTexts();
    TestTexts(const TestTexts&) = delete;
    TestTexts& operator=(const TestTexts&) = delete;

    LocalizationService* service() const { return service_.get(); }

private:
    testsupport::TempDir dir_;
    twf::Fs fs_;
    twf::Fs* savedFs_ = nullptr;
    bool searchPathsWereOn_ = false;
    boost::intrusive_ptr<LocalizationService> service_;
};

// Tables "Table0" to "Table<table>", the last with filler entries before the texts, the first of
// which is entry `firstEntry`.
std::vector<sampledata::LangTable> NumberedTables(int32_t table, int32_t firstEntry,
                                                  const std::vector<sampledata::LangEntry>& texts);

} // namespace gametest
