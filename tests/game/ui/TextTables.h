#pragma once

#include "core/localization/Languages.h"
#include "core/localization/LocalizationService.h"
#include "lumora/io/TwfFileSystem.h"
#include "sampledata/LangFile.h"
#include "support/TempDir.h"
#include "twf/core/Globals.h"
#include "twf/fs/Fs.h"

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace gametest {

// English texts a test adds one by one: tables "Table0" ... up to the last one given an entry, read as the
// game reads its language file.
class TextTables {
public:
    // The text at table:entry; entries before it are keyless fillers.
    void Add(int32_t table, int32_t entry, const std::string& text, const std::string& key = std::string()) {
        if (tables_.size() <= size_t(table)) tables_.resize(size_t(table) + 1);
        std::vector<sampledata::LangEntry>& entries = tables_[size_t(table)].entries;
        if (entries.size() <= size_t(entry)) entries.resize(size_t(entry) + 1);
        entries[size_t(entry)] = {key.empty() ? "KEY_" + std::to_string(entry) : key, text};
    }
    // A table named for lookups by name.
    void Name(int32_t table, const std::string& name) {
        if (tables_.size() <= size_t(table)) tables_.resize(size_t(table) + 1);
        tables_[size_t(table)].name = name;
    }

    void Load() {
        for (size_t t = 0; t < tables_.size(); ++t)
            if (tables_[t].name.empty()) tables_[t].name = "Table" + std::to_string(t);
        std::string bytes, error;
        ASSERT_TRUE(sampledata::FormatLangFile(tables_, bytes, error)) << error;
        ASSERT_TRUE(sampledata::WriteBinaryFile(dir_.file("texts/text.EN.lang"), bytes, error)) << error;
        fs_.setBundlePath((dir_.path() + "/").c_str());
        service_ = new LocalizationService();
        service_->SetFileSystem(new lumora::io::CTwfFileSystem(fs_));
        // The game's data folders would be searched before the test's own.
        const bool searched = twf::Fs::getSearchPathCount() > 0;
        twf::Fs* gameFs = twf::Globals::getInstance()->fs;
        twf::Globals::getInstance()->fs = &fs_;
        twf::Fs::enableSearchPaths(false);
        const bool loaded = service_->LoadLanguage(LANGUAGE_ENGLISH);
        twf::Fs::enableSearchPaths(searched);
        twf::Globals::getInstance()->fs = gameFs;
        ASSERT_TRUE(loaded);
    }
    LocalizationService* Get() const { return service_.get(); }

private:
    std::vector<sampledata::LangTable> tables_;
    testsupport::TempDir dir_;
    twf::Fs fs_;
    boost::intrusive_ptr<LocalizationService> service_;
};

} // namespace gametest
