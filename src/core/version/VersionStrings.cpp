#include "core/version/VersionStrings.h"

#include "core/constants/ConstantsTable.h"

#include <cstdio>

namespace {

constexpr size_t kGameCodeIPhone = 478;
constexpr size_t kGameCodeIPad = 479;
constexpr size_t kClientIdProduct = 480;
constexpr size_t kClientIdChannel = 481;
constexpr size_t kGameVersionText = 482;

constexpr size_t kMaxVersionText = 63;

std::string constantText(size_t index) {
    return ConstantsTable::GetInstance().Get(index).GetString();
}

} // namespace

GameVersionRecord ParseGameVersion(const std::string& text) {
    GameVersionRecord record;
    record.major = record.minor = record.patch = -1;
    char suffix[kMaxVersionText + 1] = {};
    std::sscanf(text.c_str(), "%d.%d.%d%63s", &record.major, &record.minor, &record.patch, suffix);
    record.suffix = suffix;
    return record;
}

void GetGameVersion(GameVersionRecord& record) {
    record = ParseGameVersion(constantText(kGameVersionText));
}

std::string FormatGameVersion(const GameVersionRecord& record) {
    char text[kMaxVersionText + 1];
    std::snprintf(text, sizeof(text), "%d.%d.%d%s", record.major, record.minor, record.patch,
                  record.suffix.c_str());
    return text;
}

std::string GetGameVersionString() {
    GameVersionRecord record;
    GetGameVersion(record);
    return FormatGameVersion(record);
}

std::string GetGameCodeIPhone() {
    return constantText(kGameCodeIPhone);
}

std::string GetGameCodeIPad() {
    return constantText(kGameCodeIPad);
}

std::string BuildClientId() {
    return constantText(kClientIdProduct) + ":" + constantText(kClientIdChannel) + ":" +
           GetGameVersionString() + ":ios";
}
