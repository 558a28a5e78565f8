/*
 * Builds version and product texts from the constants table. The version constant is parsed into a
 * record and formatted again, so the client id carries the normalised form rather than the raw
 * constant.
 */
#include "core/version/VersionStrings.h"

#include "core/constants/ConstantsTable.h"

#include <cstdio>

namespace {

constexpr size_t kMaxVersionText = 63;

std::string constantText(ConstantId id) {
    return ConstantsTable::GetInstance().Get(id).GetString();
}

} // namespace

GameVersionRecord ParseGameVersion(const std::string& text) {
    GameVersionRecord record;
    record.major = record.minor = record.patch = -1;
    char suffix[kMaxVersionText + 1] = {};
    // Scanning stops at the first mismatch and leaves the remaining fields as preset: "1.4" gives
    // 1, 4, -1. The width 63 must stay equal to kMaxVersionText, which leaves room for the
    // terminator. %s skips blanks, so "1.4.0 rc2" is later formatted as "1.4.0rc2".
    std::sscanf(text.c_str(), "%d.%d.%d%63s", &record.major, &record.minor, &record.patch, suffix);
    record.suffix = suffix;
    return record;
}

void GetGameVersion(GameVersionRecord& record) {
    record = ParseGameVersion(constantText(ConstantId::GameVersion));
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
    return constantText(ConstantId::GameCodePhone);
}

std::string GetGameCodeIPad() {
    return constantText(ConstantId::GameCodeTablet);
}

std::string BuildClientId() {
    return constantText(ConstantId::ClientIdProduct) + ":" + constantText(ConstantId::GameIdentifier) + ":" +
           GetGameVersionString() + ":ios";
}
