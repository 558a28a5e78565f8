/*
 * Feeds short ABC source texts to the assembler and checks what comes out, either as raw bytes or
 * through the AbcWriter it fills. One overload returns the finished block; the other fills a
 * writer and an error string and reports success as a bool. The last test reaches the same
 * assembler through a movie text.
 */
#include "swf/AbcAssembler.h"
#include "swf/AbcWriter.h"
#include "swf/SwfWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Taking ints lets bytes above 127 be written without casts, and appending one char at a time
// keeps the zeros.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out += char(v);
    return out;
}

TEST(AbcAssemblerTest, AMethodAndAScriptMakeTheWholeBlock) {
    const std::string block = swf::assembleAbc("method m\nreturnvoid\nend\nscript init=m\nend\n");
    const std::string expected = bytes({0x10, 0, 0x2E, 0,    // minor and major version
                                        0,    0, 0,          // int, uint and double pools
                                        2,    1, 'm',        // strings: the implicit one and "m"
                                        0,    0, 0,          // namespaces, sets, multinames
                                        1,    0, 0,    1, 0, // one method named "m"
                                        0,    0,             // metadata, instances
                                        1,    0, 0,          // one script of method 0
                                        1,    0, 8,    1, 0, 8, 1, 0x47, 0, 0}); // its body
    EXPECT_EQ(expected, block);
}

TEST(AbcAssemblerTest, BranchesCountFromTheirInstructionsEnd) {
    swf::AbcWriter abc;
    std::string error;
    // The jump ends at offset 5, so L at 0 is 0 - 5 = -5. The switch counts from its own opcode,
    // also at 5, so L is -5 again and E at 16 is +11. The 01 before its cases is their number less
    // one.
    ASSERT_TRUE(swf::assembleAbc("method m\nL:\nnop\njump L\nlookupswitch L L,E\nE:\nreturnvoid\nend\n", &abc,
                                 &error))
        << error;
    ASSERT_EQ(1u, abc.bodies.size());
    // nop, jump -5 (back over itself and the nop), lookupswitch at 5: default -5, one case -5, one +11.
    EXPECT_EQ(bytes({0x02, 0x10, 0xFB, 0xFF, 0xFF, 0x1B, 0xFB, 0xFF, 0xFF, 0x01, 0xFB, 0xFF, 0xFF, 0x0B, 0, 0,
                     0x47}),
              abc.bodies[0].code);
}

TEST(AbcAssemblerTest, PrivateNamesOfTwoClassesAreTwoNamespaces) {
    swf::AbcWriter abc;
    std::string error;
    // Both classes spell the name private::x, so only the class around the trait can tell the two
    // apart.
    ASSERT_TRUE(swf::assembleAbc("method m\nreturnvoid\nend\nclass A init=m\ntrait slot private::x\nend\n"
                                 "class B init=m\ntrait slot private::x\nend\n",
                                 &abc, &error))
        << error;
    EXPECT_NE(abc.instances[0].traits[0].name, abc.instances[1].traits[0].name);
}

TEST(AbcAssemblerTest, ABadLineSaysWhichOne) {
    swf::AbcWriter abc;
    std::string error;
    // Lines count from 1, with "method m" as the first.
    EXPECT_FALSE(swf::assembleAbc("method m\nfrobnicate\nend\n", &abc, &error));
    EXPECT_EQ("line 2: unknown opcode frobnicate", error);
    EXPECT_FALSE(swf::assembleAbc("method m\njump nowhere\nend\n", &abc, &error));
}

TEST(AbcAssemblerTest, TheMovieTextCarriesAnAbcBlock) {
    std::string swf, error;
    ASSERT_TRUE(swf::compileSwfText("attributes 8\nabc main\nmethod m\nreturnvoid\nend\nscript init=m\nend\n"
                                    "endabc\nsymbol 0 Main\nshowframe\nend\n",
                                    &swf, &error))
        << error;
    const std::string block = swf::assembleAbc("method m\nreturnvoid\nend\nscript init=m\nend\n");
    // The block is sought as raw bytes, so this holds only while the movie is written
    // uncompressed.
    EXPECT_NE(std::string::npos, swf.find(block));
    // The method is left open as well, but the error expected is the one about the block.
    EXPECT_FALSE(swf::compileSwfText("abc main\nmethod m\n", &swf, &error));
    EXPECT_EQ("an abc block is not closed", error);
}

} // namespace
