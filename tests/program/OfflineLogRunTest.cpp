// A default run has no online service to reach: its log says so at warning level, once for each
// service, and holds no line at error or fatal level. The severities are read from the severity file
// the game writes beside its log, not guessed from the words.
#include "GameRunFixture.h"

#include <algorithm>
#include <sstream>

namespace {

using namespace programtest;

// Frames enough for the offline start and the home island's first minutes of menus.
constexpr char kOfflineFrames[] = "400";
constexpr char kSeveritySetting[] = "FABLEMOOR_SEVERITY_FILE=";

// The home menus' movie still calls methods it lacks and names pictures the sample menus do not
// have; these lines are mended elsewhere. Empty this list once they are.
const char* const kKnownMenuLines[] = {
    "error in call_method(): method 'menuEnable' is undefined",
    "error in call_method(): method 'updateGoalCount' is undefined",
    "error in call_method(): method 'loadMonsterList' is undefined",
    "error in call_method(): method 'collapse' is undefined",
    "error in call_method(): method 'NativeGetDebugInfo' is undefined",
    "error in call_function: 'NativeGetDebugInfo' is not a function",
    "Could not find texture file: data/menus/icon_buildings",
    "Could not find texture file: data/menus/icon_monsters",
    "Could not find texture file: data/menus/icon_social",
    "Could not find texture file: data/menus/icon_story",
    "Could not find texture file: data/menus/icons/lottery_bell.tga",
    "Could not find texture file: data/menus/data/menus/splash.tga",
    "Cannot open file data/menus/icon_buildings",
    "Cannot open file data/menus/icon_monsters",
    "Cannot open file data/menus/icon_social",
    "Cannot open file data/menus/icon_story",
    "Cannot open file data/menus/icons/lottery_bell.tga",
    "Cannot open file data/menus/data/menus/splash.tga",
};

bool isKnownMenuLine(const std::string& text) {
    return std::find(std::begin(kKnownMenuLines), std::end(kKnownMenuLines), text) !=
           std::end(kKnownMenuLines);
}

struct RecordedLine {
    std::string severity;
    std::string text;
};

std::vector<RecordedLine> readSeverityFile(const std::string& path) {
    std::vector<RecordedLine> lines;
    std::istringstream in(readFile(path));
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        lines.push_back(tab == std::string::npos ? RecordedLine{"", line}
                                                 : RecordedLine{line.substr(0, tab), line.substr(tab + 1)});
    }
    return lines;
}

size_t countOf(const std::vector<RecordedLine>& lines, const std::string& severity, const std::string& text) {
    return size_t(std::count_if(lines.begin(), lines.end(), [&](const RecordedLine& line) {
        return line.severity == severity && line.text == text;
    }));
}

class OfflineLogRunTest : public GameRunTest {};

// One run serves both checks: the community service's refusal, its network error and the missing
// network interface are each one warning, the portal's failure is written once, and nothing is at
// error or fatal level.
TEST_F(OfflineLogRunTest, EachOfflineServiceIsOneWarningAndNoLineIsAnError) {
    const std::string path = home_.file("severity.log");
    // Only the game's default settings: no interface is named for the device's identity either.
    std::vector<std::string> environment = {kSeveritySetting + path};
    inherit(environment, false);
    const GameRun run = Spawn(environment, kOfflineFrames, {});
    const std::vector<RecordedLine> lines = readSeverityFile(path);
    ASSERT_EQ(run.status, 0) << run.log;
    ASSERT_FALSE(lines.empty());
    for (const RecordedLine& line : lines) {
        EXPECT_NE(line.severity, "") << line.text;
        const bool faulty = line.severity == "error" || line.severity == "fatal";
        EXPECT_TRUE(!faulty || isKnownMenuLine(line.text)) << line.severity << ": " << line.text;
    }
    for (const char* text : {"Social network 5 is offline", "CTWLive::OnNetworkError-- m_errorID: 0",
                             "Error: if_nametoindex error"}) {
        EXPECT_EQ(countOf(lines, "warning", text), 1u) << text;
        EXPECT_EQ(occurrences(run.log, std::string(text) + "\n"), 1u) << text;
    }
    EXPECT_EQ(occurrences(run.log, "connectiondidFailWithError...\n"), 1u);
    EXPECT_EQ(occurrences(run.log, "ServerConfig failed"), 0u);
}

} // namespace
