#pragma once

#include <cstdint>
#include <functional>
#include <string>

class ConstantsTable;

// The section of "game_perf.cfg" for a device model code; null for a model without one.
const char* PerfConfigSectionFor(int32_t deviceModel);

// Reads "game_perf.cfg" (the caches copy, else the one in "./data/"): in the sections "[GLOBAL]" and
// the device's own, in file order, "CFG_<NAMESPACE>_<NAME> = value" overrides a constant and a key
// holding "PACK_" puts its value at the front of the player's pack list.
class PerfConfigParser {
public:
    using PackSink = std::function<void(const std::string& packName)>;

    // `addPackAtFront` puts a pack name first in the player's pack list.
    PerfConfigParser(ConstantsTable& constants, PackSink addPackAtFront);

    // 1 when a file was read to its end, whether or not a section applied; 0 when none opens. An
    // empty section name applies "[GLOBAL]" only. A cached copy larger than 1 MiB is refused (logged)
    // and the bundled copy read in its place.
    int32_t Load(const std::string& sectionName);
    // Applies the lines of "[GLOBAL]" and of the named section of a file's text.
    void ApplyText(const std::string& text, const std::string& sectionName);
    // Applies the line when it is "key = value" (empty pieces between "=" ignored).
    void ParseLine(const std::string& line);
    void ApplySetting(const std::string& key, const std::string& value);

    // Where the file is looked for, in order.
    static std::string GetCachedPath();
    static std::string GetBundledPath();

private:
    ConstantsTable& constants_;
    PackSink addPackAtFront_;
    std::string currentLine_;
};
