/*
 * Overrides game constants and adds packs from a text file of sections. Load picks the first
 * readable copy, ApplyText walks its lines and tracks whether the current section applies,
 * ParseLine splits a line into key and value, and ApplySetting sends the value to the pack sink or
 * to the matching constants. Settings take effect as they are read, so a later line overrides an
 * earlier one for the same constant.
 */
#include "core/perf/PerfConfigParser.h"

#include "core/constants/ConstantsTable.h"
#include "core/strings/PathStrings.h"

#include "twf/fs/FileStream.h"
#include "twf/fs/Fs.h"
#include "twf/log/Log.h"

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/algorithm/string/trim.hpp>
#include <boost/tokenizer.hpp>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <sstream>
#include <vector>

namespace {

constexpr char kGlobalSection[] = "[GLOBAL]";
// The shipped file is a few kilobytes: a larger one is damaged, not read.
constexpr int32_t kMostConfigBytes = 1 << 20;
constexpr char kPackMarker[] = "PACK_";

// Codes without a row, such as 3, give null, which must be replaced before calling Load: its
// std::string parameter cannot be built from null.
struct SectionOfModel {
    int32_t model;
    const char* section;
};

constexpr SectionOfModel kSections[] = {
    {-1, "[DOYOUWANTMILKINYOURCOFFE]"},
    {1, "[IPOD]"},
    {2, "[IPOD4]"},
    {5, "[IPHONE3GS]"},
    {6, "[IPHONE4]"},
    {7, "[IPHONE4S]"},
    {8, "[IPAD1]"},
    {9, "[IPAD2]"},
    {10, "[IPAD3]"},
    {11, "[WIN32]"},
    {12, "[ANDROID]"},
};

// The classic locale keeps the result independent of the user's language settings.
std::string upperCase(const std::string& text) {
    return boost::algorithm::to_upper_copy(text, std::locale::classic());
}

// The constant's own type decides how the text is read, and a number that cannot be read leaves
// the old value. Trailing text is ignored: "12abc" sets 12.
void setConstant(Constant& entry, const std::string& value) {
    switch (entry.GetType()) {
    case Constant::Int: {
        // Read as a "%d" scan reads, except that a number past int's range (which the scan leaves
        // undefined) is ignored like any other value without a number.
        errno = 0;
        char* end = nullptr;
        const long number = std::strtol(value.c_str(), &end, 10);
        // Both range tests are needed: 3000000000 fits a 64-bit long and is caught by INT_MAX,
        // while a 32-bit long reports it through ERANGE.
        if (end != value.c_str() && errno != ERANGE && number >= INT_MIN && number <= INT_MAX)
            entry.SetInt(int(number));
        break;
    }
    case Constant::Float: {
        float number = 0;
        if (std::sscanf(value.c_str(), "%f", &number) == 1) entry.SetFloat(number);
        break;
    }
    case Constant::String:
        entry.SetString(value);
        break;
    default:
        break;
    }
}

// The whole file; false when it does not open, is larger than kMostConfigBytes (logged) or reads short.
bool readConfigText(const std::string& path, std::string& text) {
    twf::FileStream file;
    if (!file.open(path.c_str(), twf::FILE_MODE_READ)) return false;
    const int32_t size = file.getSize();
    if (size > kMostConfigBytes) {
        twf::logf(twf::kStandardError, twf::LogSeverity::Error,
                  "Performance configuration %s not read: %d bytes, more than %d\n", path.c_str(), size,
                  kMostConfigBytes);
        return false;
    }
    text.assign(size_t(size), '\0');
    // An empty file counts as read, so an empty cached copy still keeps the bundled one from being
    // used.
    return size == 0 || file.read(&text[0], size) == size;
}

} // namespace

const char* PerfConfigSectionFor(int32_t deviceModel) {
    for (const SectionOfModel& entry : kSections)
        if (entry.model == deviceModel) return entry.section;
    return nullptr;
}

// The table is held by reference and must outlive the parser.
PerfConfigParser::PerfConfigParser(ConstantsTable& constants, PackSink addPackAtFront)
    : constants_(constants), addPackAtFront_(std::move(addPackAtFront)) {}

std::string PerfConfigParser::GetCachedPath() {
    const twf::Fs* fs = twf::Fs::get();
    const std::string path =
        std::string(fs ? fs->getDocumentsPath() : "") + strings::kCachesDir + strings::kGamePerfFile;
    // Lexically, so the path works before the documents folder exists.
    return std::filesystem::path(path).lexically_normal().string();
}

std::string PerfConfigParser::GetBundledPath() {
    return std::string(strings::kDataDir) + strings::kGamePerfFile;
}

int32_t PerfConfigParser::Load(const std::string& sectionName) {
    std::string text;
    // The bundled copy stands in for a cached one that cannot be read.
    if (!readConfigText(GetCachedPath(), text) && !readConfigText(GetBundledPath(), text)) return 0;
    ApplyText(text, sectionName);
    return 1;
}

void PerfConfigParser::ApplyText(const std::string& text, const std::string& sectionName) {
    std::istringstream file(text);
    bool applies = false;
    while (std::getline(file, currentLine_)) {
        if (currentLine_.empty()) continue;
        // getline removes only the "\n"; a "\r" left from a Windows line ending would make the
        // section comparison fail.
        if (currentLine_.back() == '\r') currentLine_.pop_back();
        if (!currentLine_.empty() && currentLine_[0] == '[') {
            // Each header decides anew, and the whole line must match, case included. Lines before
            // the first header are skipped because `applies` starts false.
            applies = currentLine_ == kGlobalSection || (!sectionName.empty() && currentLine_ == sectionName);
            continue;
        }
        if (applies && !currentLine_.empty()) ParseLine(currentLine_);
    }
}

void PerfConfigParser::ParseLine(const std::string& line) {
    const boost::char_separator<char> separator("=");
    const boost::tokenizer<boost::char_separator<char>> pieces(line, separator);
    const std::vector<std::string> parts(pieces.begin(), pieces.end());
    // The tokenizer drops empty pieces, so "A==5" still gives two parts, while "A=" gives one and
    // "A=1=2" three, and both are ignored.
    if (parts.size() != 2) return;
    ApplySetting(boost::algorithm::trim_copy(parts[0], std::locale::classic()),
                 boost::algorithm::trim_copy(parts[1], std::locale::classic()));
}

void PerfConfigParser::ApplySetting(const std::string& key, const std::string& value) {
    // Tested first, so a key holding the marker never reaches the constants. Each pack goes to the
    // front: lines for X and then Y leave Y ahead of X.
    if (key.find(kPackMarker) != std::string::npos) {
        addPackAtFront_(value);
        return;
    }
    const std::vector<ConstantsTable::NamePair>& names = constants_.GetNames();
    for (size_t i = 0; i < names.size(); ++i) {
        // The pair "ui", "Speed" answers to the key "CFG_UI_SPEED"; the file's key is not
        // upper-cased, so it must be written in capitals. The position in the names is used as the
        // ConstantId, so both must keep the same order.
        if (upperCase("cfg_" + names[i].first + "_" + names[i].second) != key) continue;
        if (Constant* entry = constants_.GetMutable(static_cast<ConstantId>(i))) setConstant(*entry, value);
    }
}
