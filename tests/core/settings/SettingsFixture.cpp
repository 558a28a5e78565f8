#include "SettingsFixture.h"

#include "core/ConstantsFixture.h"

#include "core/constants/ConstantsLoader.h"
#include "core/constants/ConstantsTable.h"
#include "sampledata/ConstantsXml.h"

#include "twf/core/Globals.h"

void SettingsTest::SetUp() {
    if (!twf::Globals::getInstance()) twf::Globals::create(0, nullptr);
    savedFs_ = twf::Globals::getInstance()->fs;
    fs_.setDocumentsPath((dir_.path() + "/Documents/").c_str());
    twf::Globals::getInstance()->fs = &fs_;
    std::vector<sampledata::ConstantRow> rows = UsableConstantRows("1.0");
    rows[25].value = "settings.dat";
    rows[27].value = "timestamps.dat";
    ConstantsLoader::LoadText(sampledata::FormatConstantsXml(rows), ConstantsTable::GetInstance());
}

void SettingsTest::TearDown() {
    ConstantsTable::GetInstance().Clear();
    twf::Globals::getInstance()->fs = savedFs_;
}
