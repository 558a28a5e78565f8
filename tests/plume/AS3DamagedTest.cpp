#include "AS3Fixture.h"
#include "FastScriptClock.h"

#include "swf/SampleMovies.h"

#include <algorithm>

namespace {

using plumetest::AS3Test;

bool loggedStart(const std::vector<std::string>& lines, const std::string& start) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.compare(0, start.size(), start) == 0; });
}

TEST_F(AS3Test, TheSampleBlockRunsWithoutAComplaint) {
    plume::abc_def* block = readBytes(swf::everyFamilyAbc());
    ASSERT_TRUE(block);
    call(block->getEntryPoint(), player->getGlobal());
    EXPECT_EQ(std::vector<std::string>{"every\n"}, logged());
}

TEST_F(AS3Test, EveryTruncationOfABlockIsRefused) {
    const std::string whole = swf::everyFamilyAbc();
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        host.lines.clear();
        readBytes(whole.substr(0, cut), false);
        EXPECT_TRUE(loggedStart(logged(), "ABC block 'test' refused: ")) << cut;
    }
    EXPECT_EQ(0, engine()->findPackage(plume::String("pkg.sub"), false) ? 1 : 0)
        << "no class of a refused block is registered";
}

TEST_F(AS3Test, IndicesPastThePoolsRefuseTheBlock) {
    // A block whose script initialiser names method 5 of one, and one whose trait names multiname 9.
    std::string bytes = swf::assembleAbc("method m\nreturnvoid\nend\nscript init=m\nend\n");
    std::string pastMethods = bytes;
    const size_t script = pastMethods.size() - 13; // script count, init, trait count, then the body
    ASSERT_EQ(char(1), pastMethods[script]);
    pastMethods[script + 1] = 5;
    readBytes(pastMethods, false);
    EXPECT_TRUE(loggedStart(logged(), "ABC block 'test' refused: a script initialiser past the methods"));
    std::string hugeCount = bytes;
    hugeCount[4] = char(0xFF); // the int pool's count, five bytes of it
    hugeCount.insert(5, "\xFF\xFF\xFF\x0F");
    host.lines.clear();
    readBytes(hugeCount, false);
    EXPECT_TRUE(loggedStart(logged(), "ABC block 'test' refused: a count past the block"));
}

struct BadInstruction {
    const char* name;
    const char* body;
    const char* logLine;
};

// Each body ends its function with a log line and leaves the result as the caller set it.
const BadInstruction kBadInstructions[] = {
    {"branch_past_the_code", "jump +1000\npushbyte 1\nreturnvalue",
     "bad instruction 0x10 at 0 in method 0: a branch past the code\n"},
    {"branch_before_the_code", "jump -1000\npushbyte 1\nreturnvalue",
     "bad instruction 0x10 at 0 in method 0: a branch past the code\n"},
    {"string_past_the_pool", "op 2C7F\nreturnvalue",
     "bad instruction 0x2C at 0 in method 0: a string past the pool\n"},
    {"multiname_past_the_pool", "op 5D7F\nreturnvalue",
     "bad instruction 0x5D at 0 in method 0: a multiname past the pool\n"},
    {"local_past_the_frame", "getlocal 50\nreturnvalue",
     "bad instruction 0x62 at 0 in method 0: a local past the frame\n"},
    {"empty_stack", "add\nreturnvalue", "bad instruction 0xA0 at 0 in method 0: the stack runs dry\n"},
    {"scope_past_the_stack", "getscopeobject 5\nreturnvalue",
     "bad instruction 0x65 at 0 in method 0: a scope past the stack\n"},
    {"operand_past_the_code", "op 2D", "bad instruction 0x2D at 0 in method 0: operand past the code\n"},
    {"switch_past_the_code", "op 1B0000007F",
     "bad instruction 0x1B at 0 in method 0: a case count past the code\n"},
    {"method_past_the_block", "newfunction empty\nop 407F",
     "bad instruction 0x40 at 2 in method 0: a method past the block\n"},
    // Counts past what an int holds, or that wrap to -1 or overflow when doubled.
    {"call_count_past_an_int", "op 4600FFFFFFFF07\nreturnvalue",
     "bad instruction 0x46 at 0 in method 0: the stack runs dry\n"},
    {"call_count_of_all_ones", "pushbyte 1\nop 4600FFFFFFFF0F\nreturnvalue",
     "bad instruction 0x46 at 2 in method 0: the stack runs dry\n"},
    {"array_count_of_all_ones", "op 56FFFFFFFF0F\nreturnvalue",
     "bad instruction 0x56 at 0 in method 0: the stack runs dry\n"},
    {"object_count_doubled_past_an_int", "op 558080808008\nreturnvalue",
     "bad instruction 0x55 at 0 in method 0: the stack runs dry\n"},
    {"construct_count_of_all_ones", "op 42FFFFFFFF0F\nreturnvalue",
     "bad instruction 0x42 at 0 in method 0: the stack runs dry\n"},
};

class AS3BadInstructionTest : public AS3Test, public ::testing::WithParamInterface<BadInstruction> {};

TEST_P(AS3BadInstructionTest, EndsTheFunctionWithALogLine) {
    const plume::ASValue value = result(GetParam().body, "method empty\nreturnvoid\nend\n");
    EXPECT_EQ(std::vector<std::string>{GetParam().logLine}, logged());
    ASSERT_TRUE(value.isString());
    EXPECT_STREQ("unchanged", value.toString());
}

INSTANTIATE_TEST_SUITE_P(Cases, AS3BadInstructionTest, ::testing::ValuesIn(kBadInstructions),
                         [](const auto& info) { return std::string(info.param.name); });

// A function that calls itself for ever: the 65th nested call is refused and every caller goes on.
TEST_F(AS3Test, EndlessRecursionStopsAtTheCallDepthLimit) {
    const plume::ASValue value = result("getlocal_0\nnewfunction down\nsetproperty f\n"
                                        "getlocal_0\ncallpropvoid f 0\npushbyte 1\nreturnvalue",
                                        "method down\ngetlocal_0\ncallpropvoid f 0\nreturnvoid\nend\n");
    EXPECT_EQ(std::vector<std::string>{"error: calls nest deeper than 64; 'f' is not called\n"}, logged());
    EXPECT_EQ(1, value.toNumber());
}

// A jump to itself, in a function that a loop calls: the script is stopped once its time is used up.
TEST_F(AS3Test, AJumpToItselfIsStoppedWhenTheScriptRunsOutOfTime) {
    plume::ASValue value;
    {
        const plumetest::FastScriptClock clock;
        value =
            result("getlocal_0\nnewfunction spin\nsetproperty f\nL:\ngetlocal_0\ncallpropvoid f 0\njump L",
                   "method spin\nS:\njump S\nend\n");
    }
    EXPECT_EQ(
        std::vector<std::string>{"error: a script of the movie '(unnamed)' ran longer than 15000 ms and "
                                 "is stopped; the movie's scripts no longer run\n"},
        logged());
    EXPECT_STREQ("unchanged", value.toString());
    // No script of its movie runs again; another movie's has its own time.
    EXPECT_STREQ("unchanged", result("pushbyte 2\nreturnvalue").toString());
    blocks.clear();
    player = new plume::Player;
    EXPECT_EQ(2, result("pushbyte 2\nreturnvalue").toNumber());
    EXPECT_EQ(1u, logged().size());
}

} // namespace
