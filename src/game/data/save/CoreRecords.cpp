/*
 * Stores the version record and the game options as a plain sequence of values. No field names are
 * passed to the archive, so each reader must take the fields in exactly the order its writer put
 * them. The options begin with the version record, written and read through its own operators.
 */
#include "game/data/save/CoreRecords.h"

#include "core/time/PosixTime.h"

namespace {

constexpr uint32_t kFirstVersionWithPromotionTime = 17;

} // namespace

SaveArchive& operator<<(SaveArchive& archive, const GameVersionRecord& version) {
    return archive.WriteInt(version.major)
        .WriteInt(version.minor)
        .WriteInt(version.patch)
        .WriteString(version.suffix);
}

SaveArchive& operator>>(SaveArchive& archive, GameVersionRecord& version) {
    return archive.ReadInt(version.major)
        .ReadInt(version.minor)
        .ReadInt(version.patch)
        .ReadString(version.suffix);
}

SaveArchive& operator<<(SaveArchive& archive, const GameOptions& options) {
    archive << options.version;
    archive.WriteBool(options.optionFlagA).WriteBool(options.optionFlagB).WriteUInt(options.optionCount);
    // No count is stored, so reader and writer must agree on the number of switches, or the
    // language index is read from the wrong place.
    for (uint8_t value : options.switches)
        archive.WriteBool(value);
    return archive.WriteInt(options.languageIndex).WriteString(FormatPosixTime(options.promotionEndTime));
}

SaveArchive& operator>>(SaveArchive& archive, GameOptions& options) {
    archive >> options.version;
    bool flag = false;
    archive.ReadBool(flag);
    options.optionFlagA = flag;
    archive.ReadBool(flag);
    options.optionFlagB = flag;
    archive.ReadUInt(options.optionCount);
    // Each switch passes through a bool and comes back as 0 or 1.
    for (uint8_t& value : options.switches) {
        archive.ReadBool(flag);
        value = flag;
    }
    archive.ReadInt(options.languageIndex);
    // Version 16 stops here; version 17 goes on to the time.
    if (archive.ReadVersion() < kFirstVersionWithPromotionTime) return archive;
    std::string endTime;
    archive.ReadString(endTime);
    options.promotionEndTime = ParsePosixTime(endTime);
    return archive;
}
