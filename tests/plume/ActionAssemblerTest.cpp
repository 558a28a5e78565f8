/*
 * Checks the action assembler by comparing its output, as hex, with records written out by hand,
 * and then checks which texts it refuses. The later tests go through the movie text compiler: they
 * build the same movie directly with SwfWriter and require both files to be identical. There the
 * expected action bytes come from swf::assemble itself, so those tests prove how actions are
 * placed in tags, while the table proves their encoding.
 */
#include "swf/ActionAssembler.h"
#include "swf/SwfWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The loop variable is unsigned because a byte such as 0x96 could be negative as a plain char, and
// the shift would then index before the digits.
std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// One source text and the whole output expected for it; the closing 00 is the End action.
struct Case {
    const char* text;
    const char* bytes; // hex, End included
};

class ActionAssemblerTest : public ::testing::TestWithParam<Case> {};

// A code below 0x80 stands alone. From 0x80 up, a two-byte length follows, low byte first, then
// that many bytes: push "a", 1 gives 96, 0800, then 3 bytes of string and 5 of integer. The source
// text is printed on failure to tell the cases apart.
TEST_P(ActionAssemblerTest, WritesTheRecordsOfTheFileFormat) {
    EXPECT_EQ(hex(swf::assemble(GetParam().text)), GetParam().bytes) << GetParam().text;
}

// Whole numbers are pushed as type 07 and fractions as type 06, a double whose high 32 bits come
// first. Branches count from the end of their own record: the push takes 8 bytes and the jump 5,
// so going back to top is -13, or f3ff. For with and the two function forms the record's length
// leaves out the body, whose size is the record's last field: function f(a) has 2 + 2 + 2 + 2 = 8
// bytes, and the one-byte pop follows. A function2 parameter without a register gets register 0.
INSTANTIATE_TEST_SUITE_P(
    Records, ActionAssemblerTest,
    ::testing::Values(Case{"add2; trace", "472600"},
                      Case{R"(push "a", 1)", "96080000610007010000"
                                             "0000"},
                      Case{"push null, undefined, true, r:2, c:3, c16:300", "960b00020305010402080309"
                                                                            "2c0100"},
                      Case{"push r:200, c:255, type:128", "960500"
                                                          "04c8"
                                                          "08ff"
                                                          "80"
                                                          "00"},
                      Case{"push 1.5", "96090006"
                                       "0000f83f"
                                       "00000000"
                                       "00"},
                      Case{"push float:1.5", "960500010000c03f00"},
                      Case{R"(constants "x", "yz")", "8807000200780079"
                                                     "7a0000"},
                      Case{"top: push 1; jump top", "9605000701000000"
                                                    "990200f3ff"
                                                    "00"},
                      Case{"if end; pop; end: pop", "9d0200"
                                                    "0100"
                                                    "171700"},
                      Case{"with { pop }", "940200"
                                           "0100"
                                           "1700"},
                      Case{R"(geturl "u", "t")", "830400750074"
                                                 "0000"},
                      Case{"storeregister 3; gotoframe2 play; gotoframe 7", "870100039f010001810200070000"},
                      Case{"function f(a) { pop }", "9b0800"
                                                    "660001006100"
                                                    "0100"
                                                    "1700"},
                      Case{"function2 g(r1:a, b) regs=2 flags=preloadThis|suppressSuper { pop }", "8e0f00"
                                                                                                  "6700"
                                                                                                  "0200"
                                                                                                  "02"
                                                                                                  "2100"
                                                                                                  "0161"
                                                                                                  "00"
                                                                                                  "006200"
                                                                                                  "0100"
                                                                                                  "1700"},
                      Case{"op 0x9A 01", "9a01000100"}));

TEST(ActionAssemblerErrors, NameTheStatementThatCannotBeRead) {
    std::string bytes, error;
    EXPECT_FALSE(swf::assembleActions("pop\nfrobnicate", &bytes, &error));
    // Statements count from 1, and a line break ends one just as a semicolon does.
    EXPECT_NE(error.find("statement 2"), std::string::npos) << error;
    EXPECT_FALSE(swf::assembleActions("jump nowhere", &bytes, &error));
    EXPECT_NE(error.find("nowhere"), std::string::npos) << error;
    EXPECT_FALSE(swf::assembleActions("with { pop", &bytes, &error));
    // pop takes no operand, so an extra one is an error and is not skipped.
    EXPECT_FALSE(swf::assembleActions("pop 3", &bytes, &error));
    // One value just above the range, one just below it and one that is not whole; each must be
    // refused, not cut down to eight bits.
    for (const char* outOfByte : {"push r:256", "push c:-1", "push type:1.5"}) {
        EXPECT_FALSE(swf::assembleActions(outOfByte, &bytes, &error)) << outOfByte;
        EXPECT_NE(error.find("is not a byte"), std::string::npos) << error;
    }
}

TEST(SwfTextButtons, AButtonTakesItsRecordsAndAssembledActions) {
    std::string swf, error;
    ASSERT_TRUE(swf::compileSwfText("shape 2 0 0 10 10\n"
                                    "button 3\n"
                                    "record uo 2 1\n"
                                    "record h 2 2 5 5\n"
                                    "on release key=13\n"
                                    "push 0, \"done\"; callfunction\n"
                                    "endon\n"
                                    "endbutton\n",
                                    &swf, &error))
        << error;
    swf::TagList expected;
    // The text gives pixels and the tag holds twips, 20 to a pixel, so 10 becomes 200. The Rect
    // lists both x values before both y values.
    expected.defineShape(2, swf::Rect{0, 200, 0, 200});
    swf::ButtonRecord up, hit;
    up.states = swf::ButtonRecord::UP | swf::ButtonRecord::OVER;
    up.characterId = 2;
    hit.states = swf::ButtonRecord::HIT;
    hit.characterId = 2;
    // The first record leaves its depth at the default, which has to equal the 1 in the text for
    // the files to match.
    hit.depth = 2;
    // The record's 5 5 is an offset in pixels: 5 x 20 = 100 twips.
    hit.matrix.translateX = hit.matrix.translateY = 100;
    swf::ButtonAction action;
    // The or of the event bit and the key bits is an int, so it is brought back to the 16 bits of
    // the field.
    action.conditions = uint16_t(swf::ButtonAction::RELEASE | swf::ButtonAction::keyCode(13));
    action.actions = swf::assemble("push 0, \"done\"; callfunction");
    expected.defineButton2(3, false, {up, hit}, {action});
    swf::SwfWriter movie;
    movie.tags = expected;
    // Whole files are compared, so the header defaults of the text compiler and of SwfWriter have
    // to agree as well. Neither side adds an End tag.
    EXPECT_EQ(swf, movie.write());
    EXPECT_FALSE(swf::compileSwfText("button 3\nrecord x 2 1\nendbutton\n", &swf, &error));
    // The text stops inside the handler, with both endon and endbutton still to come.
    EXPECT_FALSE(swf::compileSwfText("button 3\non release\npop\n", &swf, &error));
}

} // namespace

namespace {

TEST(SwfTextActions, AnActionsBlockIsOneDoActionOfItsAssembledLines) {
    std::string swf, error;
    ASSERT_TRUE(swf::compileSwfText("actions\n"
                                    "push \"Loading\"; trace\n"
                                    "stop\n"
                                    "endactions\n"
                                    "showframe\n",
                                    &swf, &error))
        << error;
    swf::SwfWriter movie;
    // The two lines of the block become one action list with a single End, not one tag for each
    // line.
    movie.tags.doAction(swf::assemble("push \"Loading\"; trace\nstop"));
    movie.tags.showFrame();
    EXPECT_EQ(swf, movie.write());
    EXPECT_FALSE(swf::compileSwfText("actions\nfrobnicate\nendactions\n", &swf, &error));
    EXPECT_NE(error.find("frobnicate"), std::string::npos) << error;
    EXPECT_FALSE(swf::compileSwfText("actions\nstop\n", &swf, &error));
}

} // namespace
