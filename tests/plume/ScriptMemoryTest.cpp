// What a movie's scripts may hold: a loop that makes objects, arrays, connections or texts without end
// is stopped at the movie's memory cap with one line naming the movie, and a text doubled without end
// never grows past it (that case runs in a child whose address space is bounded, so that a player
// without the cap fails there instead of taking gigabytes).
#include "MovieFixture.h"

#include "plume/as2/ActionBuffer.h"
#include "plume/player/Natives.h"
#include "plume/player/Root.h"
#include "plume/player/StandardMembers.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ScriptLimits.h"
#include "support/BoundedChild.h"
#include "swf/ActionAssembler.h"
#include "swf/DamagedMovies.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr char kCapLine[] =
    "error: the scripts of the movie 'movie.swf' hold more than 64 MiB; the script is stopped\n";
// What a stopped script may hold past the cap: the last block it took.
constexpr size_t kLastBlock = size_t(1) << 20;
// Each advance of this many seconds starts a collection, which its 10 ms slices go on with.
constexpr float kCollectorPeriodSeconds = 2;
constexpr int kCollectingAdvances = 200;

// A loop of `count` rounds around `body`, counting in "i"; a player without the cap runs it to its end.
std::string counted(int count, const std::string& body) {
    return "push \"i\", 0; setvariable\n"
           "loop: push \"i\"; getvariable; push " +
           std::to_string(count) + "; less2; not; if done\n" + body +
           "\npush \"i\", \"i\"; getvariable; increment; setvariable; jump loop\ndone:\n";
}

// A text of 2^20 characters in "s".
const char* const kMegabyteText = R"(push "s", "x"; setvariable; push "n", 0; setvariable
grow: push "s", "s"; getvariable; push "s"; getvariable; add2; setvariable
push "n", "n"; getvariable; increment; setvariable
push "n"; getvariable; push 20; less2; if grow
)";

class ScriptMemoryTest : public plumetest::MovieTest {
protected:
    ScriptMemoryTest() {
        plume::buildBuiltinMemberTables();
        plume::buildStandardMembers();
    }
    ~ScriptMemoryTest() override {
        root = nullptr;
        player = nullptr;
        plume::clearNatives();
        plume::clearStandardMembers();
    }
    // The movie whose one frame stops its timeline and runs the actions.
    plume::Character* play(const std::string& actions) {
        std::string swf, error;
        EXPECT_TRUE(swf::compileSwfText("movie\nactions\nstop\n" + actions + "\nendactions\nshowframe\n",
                                        &swf, &error))
            << error;
        host.addFile("movie.swf", swf);
        root = player->loadFile("movie.swf");
        if (root) root->advance(0, false);
        return root ? root->getRootMovie() : nullptr;
    }
    // Actions run on the clip as a script of its movie.
    void run(plume::Character* clip, const std::string& actions) {
        const std::string bytes = swf::assemble(actions);
        plume::ActionBuffer buffer;
        buffer.assign(bytes.data(), int32_t(bytes.size()));
        plume::ASEnvironment env(player.get());
        env.setTarget(clip);
        buffer.execute(&env);
    }
    plume::ASValue member(plume::ASObject* object, const char* name) {
        plume::ASValue value;
        object->getNamedMember(plume::String(name), &value);
        return value;
    }
    size_t held() { return player->scriptLimits().memoryUsed(); }

    plume::smart_ptr<plume::Root> root;
};

// A loop's body, after its setup, with the array "a" there from the start.
struct GrowthCase {
    const char* name;
    int rounds; // all of them take about twice the cap
    const char* setup;
    const char* body;
};

const GrowthCase kGrowthCases[] = {
    {"objects_in_a_chain", 260000, "", R"(push "head", "next", "head"; getvariable; push 1; initobject
                                         setvariable)"},
    {"arrays_in_an_array", 180000, "",
     R"(push 4, 3, 2, 1, 4; initarray; push 1, "a"; getvariable; push "push"; callmethod; pop)"},
    {"local_connections", 110000, "",
     R"(push 0, "LocalConnection"; newobject; push 1, "a"; getvariable; push "push"; callmethod; pop)"},
    {"megabyte_texts", 130, kMegabyteText,
     R"(push "a"; getvariable; push "i"; getvariable; push "s"; getvariable; push "i"; getvariable; add2
        setmember)"},
};

class ScriptGrowthTest : public ScriptMemoryTest, public ::testing::WithParamInterface<GrowthCase> {};

TEST_P(ScriptGrowthTest, StopsAtTheMoviesCapWithOneLine) {
    const GrowthCase& growth = GetParam();
    plume::Character* clip = play(std::string(R"(push "a", 0; initarray; setvariable)") + "\n" +
                                  growth.setup + "\n" + counted(growth.rounds, growth.body));
    ASSERT_TRUE(clip);
    EXPECT_EQ(1, countLines(kCapLine)) << growth.name;
    EXPECT_LT(member(clip, "i").toNumber(), growth.rounds) << "the loop was stopped";
    EXPECT_LE(held(), plume::kMovieScriptMemoryCap + kLastBlock);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptGrowthTest, ::testing::ValuesIn(kGrowthCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The cap stops the script, not the movie: once what it held is let go, its next script runs.
TEST_F(ScriptMemoryTest, TheMoviesNextScriptRunsOnceTheMemoryIsBack) {
    plume::Character* clip = play(counted(kGrowthCases[0].rounds, kGrowthCases[0].body));
    ASSERT_TRUE(clip);
    ASSERT_EQ(1, countLines(kCapLine));
    clip->setMember(plume::String("head"), plume::ASValue());
    for (int i = 0; i < kCollectingAdvances && held() >= plume::kMovieScriptMemoryCap / 2; ++i)
        root->advance(kCollectorPeriodSeconds, false);
    EXPECT_LT(held(), plume::kMovieScriptMemoryCap / 2);
    run(clip, R"(push "after", 1; setvariable)");
    EXPECT_EQ(1, member(clip, "after").toNumber());
    EXPECT_EQ(1, countLines(kCapLine));
}

// A text that doubles without end, in each language: a player whose texts' lengths wrap round writes
// far past the block it took. The movie plays in a child, bounded to half a gigabyte more than the
// process has: a player without the cap runs out there.
struct DoublingCase {
    const char* name;
    bool as3;
};

const DoublingCase kDoublingCases[] = {{"as2", false}, {"as3", true}};

constexpr size_t kChildRoom = size_t(512) << 20;

class ScriptDoublingTest : public ScriptMemoryTest, public ::testing::WithParamInterface<DoublingCase> {
protected:
    // In the child: the movie's first frame, its lines on the error output, and exit status 0 when
    // what its scripts hold stayed within the cap.
    [[noreturn]] void playBounded(const std::string& movie) {
        testsupport::boundChildMemory(kChildRoom);
        host.addFile("movie.swf", movie);
        root = player->loadFile("movie.swf");
        if (root) root->advance(0, false);
        for (const auto& line : host.lines)
            std::fputs(line.text.c_str(), stderr);
        std::_Exit(root && held() <= plume::kMovieScriptMemoryCap + kLastBlock ? 0 : 1);
    }
};

TEST_P(ScriptDoublingTest, NeverGrowsPastTheMoviesCap) {
    const std::string movie = swf::doublingTextMovie(GetParam().as3);
    EXPECT_EXIT(playBounded(movie), ::testing::ExitedWithCode(0),
                "the scripts of the movie 'movie.swf' hold more than 64 MiB; the script is stopped");
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptDoublingTest, ::testing::ValuesIn(kDoublingCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
