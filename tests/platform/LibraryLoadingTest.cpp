// SDL2 and libcurl are loaded when first used: a test process starts without either, the first sound
// or transfer loads its library, and the loader reports a library or function it cannot find.
#include "platform/audio/AudioOutput.h"
#include "platform/dynamic/CurlFunctions.h"
#include "platform/dynamic/SdlFunctions.h"
#include "platform/url/UrlConnection.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

// The name is looked up at run time as plain text, hence C linkage. Calling it or taking its
// address would need a definition and break the link.
extern "C" int platformTestFunctionNoLibraryHas(int); // declared only: no library defines it

namespace {

// Linux lists each file mapped into the process here, shared libraries included. The text is a
// snapshot, so a test that has just loaded something must read it again. If the file cannot be
// opened the result is empty.
std::string processMappings() {
    std::ifstream maps("/proc/self/maps");
    return std::string(std::istreambuf_iterator<char>(maps), {});
}

bool mapsLibrary(const std::string& mappings, const char* soname) {
    return mappings.find(soname) != std::string::npos;
}

// Taken before main: what the executable was linked with, whichever tests ran before.
const std::string kMappingsAtStart = processMappings();

TEST(LibraryLoadingTest, AFreshProcessHasNeitherLibraryMapped) {
    // An empty snapshot would let the checks below pass without having looked at anything.
    ASSERT_FALSE(kMappingsAtStart.empty());
    for (const char* soname : {platform::kSdlLibrary, platform::kCurlLibrary})
        EXPECT_FALSE(mapsLibrary(kMappingsAtStart, soname)) << soname << " is linked into the executable";
}

TEST(LibraryLoadingTest, TheFirstTransferLoadsCurlAndReachesTheServer) {
    testsupport::LoopbackHttpServer server(testsupport::LoopbackHttpServer::Scheme::HTTP);
    server.Route("GET", "/loaded", testsupport::HttpReply::With(200, "through the loaded library"));
    platform::UrlRequest request;
    request.url = server.Url("/loaded");
    // The server runs inside the test on the loopback interface, so the transfer needs no network
    // beyond this machine.
    const platform::UrlReply reply = platform::fetchUrl(request);
    ASSERT_TRUE(reply.ok) << reply.error;
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "through the loaded library");
    EXPECT_TRUE(mapsLibrary(processMappings(), platform::kCurlLibrary));
}

// Atomic because SDL's audio thread raises it while the test thread polls it.
std::atomic<int> renderedBuffers{0};

void countBuffer(void*, int16_t*, int32_t) {
    ++renderedBuffers;
}

TEST(LibraryLoadingTest, OpeningTheSoundCardLoadsSdlAndRenders) {
    // SDL's dummy driver plays to no device, so the test also runs on machines without a sound
    // card. It has to be set before the unit is opened, when SDL picks its driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<platform::AudioOutput> output = platform::createSdlAudioOutput();
    const bool opened = output->openUnit(&countBuffer, nullptr);
    // Unset before the assertion, which would otherwise leave the variable behind for later tests
    // when opening fails.
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(opened);
    EXPECT_TRUE(mapsLibrary(processMappings(), platform::kSdlLibrary));
    ASSERT_TRUE(output->startUnit());
    constexpr auto kPatience = std::chrono::seconds(5);
    const auto until = std::chrono::steady_clock::now() + kPatience;
    // Rendering starts on another thread at a time of its own, so the test looks every millisecond
    // and gives up after five seconds instead of sleeping for a fixed time.
    while (renderedBuffers == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    output->closeUnit();
    EXPECT_GT(renderedBuffers.load(), 0) << "SDL's audio thread never asked for a buffer";
}

// Gives the names of the entries that are not null. The callback takes its entry as auto because
// each function pointer in a table can have a different type.
template <class Table> std::vector<std::string> filledEntries(Table& table) {
    std::vector<std::string> names;
    table.forEach([&](const char* name, auto entry) {
        if (entry) names.emplace_back(name);
    });
    return names;
}

std::vector<std::string> platformLines(const testsupport::LogCapture& log) {
    return log.textsOf(twf::kStandardError);
}

TEST(LibraryLoadingTest, AMissingLibraryIsLoggedByNameAndLeavesEveryEntryNull) {
    constexpr char kAbsent[] = "libplatform-test-absent.so.4";
    testsupport::LogCapture log;
    platform::CurlFunctions table;
    EXPECT_FALSE(platform::loadFunctionTable(kAbsent, table));
    EXPECT_EQ(filledEntries(table), std::vector<std::string>());
    const std::vector<std::string> lines = platformLines(log);
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The reason after the colon is the system's own wording and is left open.
    EXPECT_EQ(lines[0].rfind(std::string("Cannot load ") + kAbsent + ": ", 0), 0u) << lines[0];
}

#define PRESENT_FUNCTIONS(X) X(strlen)
// The function that exists is listed ahead of the missing one, so a loader that filled entries as
// it went would leave strlen set.
#define PRESENT_AND_ABSENT_FUNCTIONS(X) X(strlen) X(platformTestFunctionNoLibraryHas)
struct PresentFunctions {
    PLATFORM_FUNCTION_TABLE(PRESENT_FUNCTIONS)
};
struct PresentAndAbsentFunctions {
    PLATFORM_FUNCTION_TABLE(PRESENT_AND_ABSENT_FUNCTIONS)
};
#undef PRESENT_FUNCTIONS
#undef PRESENT_AND_ABSENT_FUNCTIONS

// The C library is there in any case, so the result hangs on the functions alone. The first table
// shows that strlen can be found; the second must still end up with no entry, so a caller cannot
// meet a half-filled table.
TEST(LibraryLoadingTest, AMissingFunctionIsLoggedByNameAndLeavesEveryEntryNull) {
    constexpr char kLibrary[] = "libc.so.6";
    testsupport::LogCapture log;
    PresentFunctions present;
    ASSERT_TRUE(platform::loadFunctionTable(kLibrary, present));
    EXPECT_EQ(present.strlen("four"), 4u);

    PresentAndAbsentFunctions partly;
    EXPECT_FALSE(platform::loadFunctionTable(kLibrary, partly));
    EXPECT_EQ(filledEntries(partly), std::vector<std::string>());
    // The whole log is compared, which also shows that the successful load before it wrote no
    // line.
    EXPECT_EQ(platformLines(log),
              std::vector<std::string>{
                  "Cannot load libc.so.6: it has no function platformTestFunctionNoLibraryHas\n"});
}

} // namespace
