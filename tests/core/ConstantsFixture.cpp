/*
 * Builds complete constants tables and writes them, enciphered, to where the game looks for its
 * shipped and cached copies. Creating a ConstantsFolders enters a temporary bundle folder and
 * points the framework's globals at a file system of its own; destroying it puts the former one
 * back. The version writers generate full rows, format them as XML and pass them to the plain
 * writers, so two copies can differ in nothing but their version.
 */
#include "ConstantsFixture.h"

#include "core/cipher/CipherKeys.h"
#include "core/constants/ConstantPositions.h"
#include "sampledata/ConstantsXml.h"
#include "sampledata/DataFile.h"

#include "twf/core/Globals.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

std::vector<sampledata::ConstantRow> UsableConstantRows(const std::string& version) {
    std::vector<sampledata::ConstantRow> rows;
    for (size_t i = 0; i < kRequiredConstantCount; ++i) {
        const int index = int(i);
        // The value follows from the kind: position 7 would hold 7.5 as a float, "s7" as a string
        // and 7 otherwise.
        switch (ExpectedConstantKind(i)) {
        case Constant::Float:
            rows.push_back({index, "float", "f", "F" + std::to_string(i), std::to_string(i) + ".5"});
            break;
        case Constant::String:
            rows.push_back({index, "string", "s", "S" + std::to_string(i), "s" + std::to_string(i)});
            break;
        default:
            rows.push_back({index, "int", "i", "I" + std::to_string(i), std::to_string(i)});
        }
    }
    // Rows are pushed in order, so the subscript is also the position. The table must have more
    // than 482 rows; this row keeps the index and type the loop gave it.
    rows[482].name = "GameVersion";
    rows[482].value = version;
    return rows;
}

ConstantsFolders::ConstantsFolders() {
    std::filesystem::create_directories(dir_.file("bundle"));
    if (chdir(dir_.file("bundle").c_str()) != 0) ADD_FAILURE() << "cannot enter " << dir_.file("bundle");
    // The globals are created only when absent and stay in place afterwards; only their file
    // system pointer is swapped.
    if (!twf::Globals::getInstance()) twf::Globals::create(0, nullptr);
    savedFs_ = twf::Globals::getInstance()->fs;
    fs_.setBundlePath((dir_.file("bundle") + "/").c_str());
    twf::Globals::getInstance()->fs = &fs_;
}

ConstantsFolders::~ConstantsFolders() {
    // The globals hold the address of a member of this object, so the old pointer must return
    // before that member is destroyed. Nested objects have to end in reverse order.
    twf::Globals::getInstance()->fs = savedFs_;
}

namespace {

void write(const std::string& path, const std::string& xml) {
    std::string error;
    // A failed write marks the test as failed but doesn't stop it, so later failures may stem from
    // this one.
    if (!sampledata::WriteEncipheredFile(path, xml, ConstantsKey(), error)) ADD_FAILURE() << error;
}

} // namespace

void ConstantsFolders::WriteShipped(const std::string& xml) const {
    write(dir_.file("bundle/data/constants/constants.xml"), xml);
}

void ConstantsFolders::WriteCached(const std::string& xml) const {
    write(dir_.file("Library/Caches/constants/constants.xml"), xml);
}

void ConstantsFolders::WriteShippedVersion(const std::string& version) const {
    WriteShipped(sampledata::FormatConstantsXml(UsableConstantRows(version)));
}

void ConstantsFolders::WriteCachedVersion(const std::string& version) const {
    WriteCached(sampledata::FormatConstantsXml(UsableConstantRows(version)));
}
