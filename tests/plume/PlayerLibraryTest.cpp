/*
 * Checks the player without playing a movie: how createMovie finds a definition in the library or
 * through the host, what the built-in globals return and log, and how the work directory is kept.
 * Where a test needs the recording host, it creates it before the player and later compares the
 * opened paths and logged lines it kept.
 */
#include "plume/base/String.h"
#include "plume/display/CharacterDef.h"
#include "plume/movie/MovieDefImpl.h"
#include "plume/player/Player.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ASObject.h"
#include "plume/script/CallMethod.h"
#include "plume/script/ClassIds.h"

#include "support/LogCapture.h"
#include "support/PlumeRecordingHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using plume::ASValue;
using plume::String;

// Without a host there is nobody to hand the line to, so it goes to standard error, and the
// capture has to be in place before createMovie runs.
TEST(PlumePlayerLibraryTest, WithoutAHostNoMovieIsMadeAndTheLineGoesToStandardError) {
    testsupport::LogCapture log;
    plume::smart_ptr<plume::Player> player(new plume::Player);
    EXPECT_EQ(player->createMovie("menu.swf"), nullptr);
    EXPECT_TRUE(log.contains(twf::kStandardError, "error: no host interface; can't create movie,\n"));
}

TEST(PlumePlayerLibraryTest, AFileTheHostCannotOpenIsLogged) {
    testsupport::PlumeRecordingHost host;
    plume::smart_ptr<plume::Player> player(new plume::Player);
    EXPECT_EQ(player->createMovie("missing.swf"), nullptr);
    // The first field is 1 here and for the radix message of parseInt, but 0 for trace text.
    const testsupport::PlumeRecordingHost::Line expected{1, "error: file opener can't open 'missing.swf'\n"};
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.lines[0], expected);
}

// Paths compare without case. The entry data/shape is found but is no movie definition, and
// createMovie then gives null without trying the host, so a library entry of another kind hides a
// file of the same path.
TEST(PlumePlayerLibraryTest, TheLibraryFindsAPathInAnyCaseAndOnlyMovieDefinitions) {
    testsupport::PlumeRecordingHost host;
    plume::smart_ptr<plume::Player> player(new plume::Player);
    plume::smart_ptr<plume::MovieDefImpl> movie(new plume::MovieDefImpl(player.get(), 0, 0, "data/Menu.swf"));
    player->getLibrary().add(plume::StringI("data/Menu.swf"),
                             plume::smart_ptr<plume::CharacterDef>(movie.get()));
    player->getLibrary().add(plume::StringI("data/shape"),
                             plume::smart_ptr<plume::CharacterDef>(new plume::CharacterDef));
    EXPECT_EQ(player->createMovie("DATA/menu.SWF"), movie.get());
    EXPECT_EQ(player->createMovie("data/shape"), nullptr);
    EXPECT_TRUE(host.opened.empty()) << "nothing is read for a known path";
}

TEST(PlumePlayerLibraryTest, TheGlobalsAreHiddenAndCallable) {
    testsupport::PlumeRecordingHost host;
    plume::smart_ptr<plume::Player> player(new plume::Player);
    plume::array<ASValue> names;
    player->getGlobal()->enumerate(&names);
    EXPECT_EQ(names.size(), 0) << "built-in globals are not enumerable";
    ASValue version;
    ASSERT_TRUE(player->getGlobal()->getMemberByName(String("$version"), &version));
    EXPECT_STREQ(version.toString(), "plume");
    ASValue stageWidth;
    ASSERT_TRUE(player->getStage()->getMemberByName(String("width"), &stageWidth));
    EXPECT_EQ(stageWidth.toNumber(), 1);
    EXPECT_TRUE(player->getStage()->is(plume::CLASS_STAGE));
}

// A global called with arguments, as movie code calls it.
ASValue callGlobal(plume::Player* player, const char* name, const std::vector<ASValue>& args) {
    plume::ASEnvironment env(player);
    ASValue result;
    // An empty args list passes a count of 0, and data() may then be null.
    plume::call_method_by_name(&result, &env, player->getGlobal(), name, args.data(), int32_t(args.size()));
    return result;
}

// The whole text has to be a number: a leading blank is accepted, a trailing blank or letters give
// NaN. parseFloat gives NaN even for the number 3.5, which is not text. A radix is logged and
// ignored, so "42" with 16 stays 42, and 99999999999 is clamped to the largest 32-bit int.
TEST(PlumePlayerLibraryTest, TheNumberGlobalsReadWholeTexts) {
    testsupport::PlumeRecordingHost host;
    plume::smart_ptr<plume::Player> player(new plume::Player);
    const struct {
        const char* name;
        std::vector<ASValue> args;
        double expected; // NaN: not a number
    } cases[] = {
        {"parseFloat", {ASValue("3.5")}, 3.5},
        {"parseFloat", {ASValue(" 3.5")}, 3.5},
        {"parseFloat", {ASValue("3.5 ")}, NAN},
        {"parseFloat", {ASValue("3.5abc")}, NAN},
        {"parseFloat", {ASValue(3.5)}, NAN},
        {"parseFloat", {ASValue("")}, NAN},
        {"parseInt", {ASValue("42")}, 42},
        {"parseInt", {ASValue("42"), ASValue(16)}, 42},
        {"parseInt", {ASValue("42abc")}, NAN},
        {"parseInt", {ASValue("0x1A")}, NAN},
        {"parseInt", {ASValue("99999999999")}, 2147483647},
        {"parseInt", {ASValue("")}, NAN},
    };
    for (const auto& c : cases) {
        const double value = callGlobal(player.get(), c.name, c.args).toNumber();
        // NaN never equals itself, so EXPECT_EQ would fail on it.
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(value)) << c.name << " " << c.args[0].toString();
        else
            EXPECT_EQ(value, c.expected) << c.name << " " << c.args[0].toString();
    }
    EXPECT_TRUE(callGlobal(player.get(), "isNaN", {ASValue("a")}).toBool());
    EXPECT_FALSE(callGlobal(player.get(), "isNaN", {ASValue("12")}).toBool());
    // With two arguments even the number text 12 gives true.
    EXPECT_TRUE(callGlobal(player.get(), "isNaN", {ASValue("12"), ASValue(1)}).toBool());
    EXPECT_STREQ(callGlobal(player.get(), "getVersion", {}).toString(), "IPHONE");
    callGlobal(player.get(), "trace", {ASValue("hello")});
    callGlobal(player.get(), "NetStream", {});
    // The whole log in order: one radix line, as just one case passes a second argument, then the
    // trace and NetStream lines.
    const std::vector<testsupport::PlumeRecordingHost::Line> expected = {
        {1, "parseInt: radix is not yet supported\n"},
        {0, "hello\n"},
        {0, "video requires FFMPEG library\n"}};
    EXPECT_EQ(host.lines, expected);
}

TEST(PlumePlayerLibraryTest, TheWorkDirectoryKeepsItsTextAndIgnoresNull) {
    plume::smart_ptr<plume::Player> player(new plume::Player);
    player->setWorkdir("data/menus/");
    player->setWorkdir(nullptr);
    EXPECT_STREQ(player->getWorkdir(), "data/menus/");
}

} // namespace
