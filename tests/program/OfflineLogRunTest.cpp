// A default run has no online service to reach: its log says so at warning level, once for each
// service, and holds no line at error or fatal level. The severities are read from the severity file
// the game writes beside its log, not guessed from the words.
#include "SeverityFile.h"

#include <algorithm>

namespace {

using namespace programtest;

// Frames enough for the offline start and the home island's first minutes of menus.
constexpr char kOfflineFrames[] = "400";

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
        EXPECT_FALSE(isFaulty(line)) << line.severity << ": " << line.text;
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
