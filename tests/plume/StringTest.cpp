/*
 * Exercises plume's string through its public calls: when text sits inline or in a heap block, how
 * that block is sized, which cached answers survive an edit, and what becomes of a growth that
 * cannot be made. Storage is watched from outside, by hooks that count plume's allocations and by
 * a memory account charged for the blocks. The length limit is tried in a child process, so a
 * failure there ends the child and not the test run. Small helpers for comparing, hashing and
 * copying C strings are checked next to the string itself.
 */
#include "plume/base/String.h"
#include "plume/base/Hash.h"
#include "plume/base/MemoryAccount.h"

#include "support/BoundedChild.h"
#include "support/PlumeCountingHooks.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

TEST(PlumeStringTest, FifteenCharactersTakeASixteenByteHeapBlockAndFourteenComeBackInline) {
    testsupport::PlumeCountingHooks hooks;
    {
        plume::String text("abcdefghijklmn"); // 14
        EXPECT_TRUE(text.isInline());
        EXPECT_EQ(hooks.allocated(), 0u);
        // Fifteen characters and the terminator need 16 bytes, one more than the inline form
        // holds, so this append moves the text to the heap.
        text += "o";
        EXPECT_FALSE(text.isInline());
        EXPECT_EQ(text.heapCapacity(), 16);
        EXPECT_STREQ(text.c_str(), "abcdefghijklmno");
        text.resize(14);
        EXPECT_TRUE(text.isInline());
        EXPECT_STREQ(text.c_str(), "abcdefghijklmn");
        // text is still alive here, so it was the resize that released the block and not the
        // destructor.
        EXPECT_EQ(hooks.live(), 0u) << "the heap block went back";
    }
}

TEST(PlumeStringTest, HeapCapacityMovesInStepsOfSixteen) {
    // Each pair is a length and its capacity: the length plus one for the terminator, rounded up
    // to a multiple of 16. 31 + 1 stays at 32, while 32 + 1 = 33 moves on to 48.
    const std::pair<int, int> cases[] = {{15, 16}, {16, 32}, {31, 32}, {32, 48}, {100, 112}};
    for (const auto& c : cases) {
        plume::String text;
        text.resize(c.first);
        EXPECT_EQ(text.heapCapacity(), c.second) << c.first;
        EXPECT_EQ(text.length(), c.first);
    }
}

TEST(PlumeStringTest, GrowingKeepsTheTextAndShrinkingOnTheHeapReallocates) {
    plume::String text("0123456789");
    text += "0123456789012345678901234567890123456789";
    EXPECT_EQ(text.length(), 50);
    EXPECT_EQ(std::strncmp(text.c_str(), "01234567890123456789", 20), 0);
    text.resize(20);
    // 20 + 1 bytes round up to 32, where the 50 characters before needed 64. Shrinking therefore
    // gives memory back even when the text stays on the heap.
    EXPECT_EQ(text.heapCapacity(), 32);
    EXPECT_STREQ(text.c_str(), "01234567890123456789");
}

TEST(PlumeStringTest, CaseInsensitiveHashIsSharedByBothSpellingsAndCachedIn24Bits) {
    const plume::String upper("OnPress"), lower("onpress");
    EXPECT_EQ(upper.hashNoCase(), lower.hashNoCase());
    // 5381, then h * 33 ^ byte over "ab" from the last byte: (5381 * 33 ^ 'b') * 33 ^ 'a'.
    uint32_t h = 5381;
    h = (h * 33) ^ 'b';
    h = (h * 33) ^ 'a';
    // Shifting up by 8 and arithmetically down again keeps the low 24 bits and copies bit 23 into
    // the top byte, so the expected value carries the same sign as the hash.
    const int32_t expected = int32_t(h << 8) >> 8;
    EXPECT_EQ(plume::String("AB").hashNoCase(), expected);
    // A fresh string is used because hashing fills these bits. All 24 set is the state before a
    // hash has been asked for.
    EXPECT_EQ(plume::String("AB").getFlags() & plume::String::kHashMask, plume::String::kHashMask);
}

TEST(PlumeStringTest, CopyKeepsTheHashAndDropsThePermanentFlagAssignmentKeepsTheTargetsFlag) {
    plume::PermanentString permanent(plume::String("name"));
    EXPECT_TRUE(permanent.isPermanent());
    plume::String copy(permanent);
    EXPECT_FALSE(copy.isPermanent());
    // copy itself is never asked for its hash, and permanent is asked only after copy was made, so
    // the bits found in copy's flags were there from its construction.
    EXPECT_EQ(copy.getFlags() & plume::String::kHashMask, uint32_t(permanent.hashNoCase()) & 0xFFFFFF);
    plume::PermanentString target(plume::String("x"));
    // The right side is an ordinary string: the text changes, but permanence belongs to the target
    // object and stays.
    target = plume::String("other");
    EXPECT_TRUE(target.isPermanent());
    EXPECT_STREQ(target.c_str(), "other");
}

TEST(PlumeStringTest, WhatNameLookupsAskOfTheTextFollowsEveryChange) {
    plume::String text("score");
    EXPECT_FALSE(text.hasPathSeparator());
    EXPECT_FALSE(text.hasZeroInside());
    text += ".total"; // asked once already: the change must drop what was found
    EXPECT_TRUE(text.hasPathSeparator());
    // Back to "score". Shrinking must drop the remembered answer just as appending does, or the
    // separator would still be reported.
    text.resize(5);
    EXPECT_FALSE(text.hasPathSeparator());
    // The explicit length is needed: without it the literal would end at its first zero and the
    // string would hold just "a".
    text = plume::String("a\0b:c", 5);
    EXPECT_TRUE(text.hasZeroInside());
    EXPECT_FALSE(text.hasPathSeparator()) << "as a C string the text ends before the colon";
    text = plume::String("_root:x");
    EXPECT_TRUE(text.hasPathSeparator());
    EXPECT_FALSE(text.hasZeroInside());
    const plume::String copy(text);
    EXPECT_TRUE(copy.hasPathSeparator());
}

TEST(PlumeStringTest, StringIComparesWithoutCaseWhileStringKeysStayDistinct) {
    EXPECT_TRUE(plume::StringI("Width") == plume::StringI("wIDTH"));
    EXPECT_FALSE(plume::String("Width") == plume::String("wIDTH"));
    plume::hash<plume::String, int, plume::string_hash_functor> exact;
    exact.add("Width", 1);
    exact.add("width", 2);
    int value = 0;
    EXPECT_TRUE(exact.get(plume::String("width"), &value));
    EXPECT_EQ(value, 2);
    plume::hash<plume::StringI, int, plume::stringi_hash_functor> loose;
    // set replaces an entry whose key compares equal, so the second spelling overwrites the value
    // 1 instead of adding an entry. The exact table above keeps both spellings as separate keys.
    loose.set("Width", 1);
    loose.set("width", 2);
    EXPECT_EQ(loose.size(), 1);
    EXPECT_TRUE(loose.get(plume::StringI("WIDTH"), &value));
    EXPECT_EQ(value, 2);
}

TEST(PlumeStringTest, AppendingAPartOfItselfAndAssigningItselfKeepTheText) {
    plume::String text("abcdefghij");
    // The source lies inside the string's own storage, and growing from 10 to 18 characters moves
    // the text from inline to the heap. The eight bytes must be taken before the old storage is
    // overwritten.
    text.append(text.c_str() + 2, 8);
    EXPECT_STREQ(text.c_str(), "abcdefghijcdefghij");
    text = text;
    EXPECT_STREQ(text.c_str(), "abcdefghijcdefghij");
    // The source now points into the string's own heap block, while the 8 characters left fit
    // inline. Releasing the block before copying from it would lose the text.
    text = text.c_str() + 10;
    EXPECT_STREQ(text.c_str(), "cdefghij");
}

TEST(PlumeStringTest, WideTextCaseMappingAndCharacterIndex) {
    // UTF-16 units ended by a zero. In UTF-8 they take one, two and three bytes, so character 2
    // starts at byte 3 and an index counted in bytes would miss it.
    const uint16_t wide[] = {'A', 0xE9, 0x20AC, 0};
    plume::String text;
    text.setFromWide(wide);
    EXPECT_STREQ(text.c_str(), "A\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(text.utf8CharAt(1), 0xE9u);
    EXPECT_EQ(text.utf8CharAt(2), 0x20ACu);
    // The index just past the last character gives 0 and not an error.
    EXPECT_EQ(text.utf8CharAt(3), 0u);
    EXPECT_STREQ(text.toLowerUTF8().c_str(), "a\xC3\xA9\xE2\x82\xAC");
    EXPECT_STREQ(plume::String("mixed Case").toUpperUTF8().c_str(), "MIXED CASE");
}

TEST(PlumeStringTest, CopyStringRefusesWhatDoesNotFit) {
    char buffer[4] = {'x', 'x', 'x', 'x'};
    // The size counts the terminator: "abc" fills the four bytes exactly.
    EXPECT_EQ(plume::copyString(buffer, 4, "abc"), 0);
    EXPECT_STREQ(buffer, "abc");
    // "abcd" would need five bytes. The refusal leaves an empty string, neither the earlier "abc"
    // nor a cut one.
    EXPECT_EQ(plume::copyString(buffer, 4, "abcd"), 34);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(plume::copyString(buffer, 0, "a"), 34);
    EXPECT_EQ(plume::copyString(nullptr, 4, "a"), 34);
}

TEST(PlumeStringTest, CopyCharsStopsAtTheCountOrTheTerminator) {
    char buffer[8] = {};
    EXPECT_EQ(plume::copyChars(buffer, 8, "abcdef", 3), 0);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(plume::copyChars(buffer, 8, "ab", 5), 0);
    EXPECT_STREQ(buffer, "ab");
    // Three characters and a terminator do not fit in two bytes. Unlike copyString, this refusal
    // leaves the buffer as it was, so "ab" from the call before is still there.
    EXPECT_EQ(plume::copyChars(buffer, 2, "abc", 3), 1);
    EXPECT_STREQ(buffer, "ab");
}

// Growths past the longest text, one that would wrap an int round among them: none is made and the
// text stays as it was. They run in a bounded child, where a text that took gigabytes or wrote past its
// block ends the child otherwise than with status 0.
TEST(PlumeStringTest, AGrowthPastTheLongestTextIsNotMade) {
    constexpr size_t kRoom = size_t(256) << 20;
    EXPECT_EXIT(
        {
            testsupport::boundChildMemory(kRoom);
            static const char tail[] = "tail";
            bool kept = true;
            for (const int count : {plume::String::kMaxLength, INT_MAX}) {
                plume::String text("abc");
                // tail has five bytes, far fewer than count, so the refusal has to come before any
                // byte is copied. With three characters already present, kMaxLength more is past
                // the limit and INT_MAX more does not fit an int.
                text.append(tail, count);
                kept = kept && text == "abc";
            }
            plume::String resized("abc");
            kept = kept && !resized.resize(INT_MAX) && !resized.resize(plume::String::kMaxLength + 1) &&
                   resized == "abc";
            const plume::String made(tail, plume::String::kMaxLength + 1);
            kept = kept && made.length() == 0;
            std::_Exit(kept ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Lives at file level because countOverLimit has no other way to reach it. The test sets it to 0
// first, so a repeated run starts clean.
int overLimitCalls = 0;

void countOverLimit() {
    ++overLimitCalls;
}

// A growth the charged account does not take, with the old block and the new one held at once, is not
// made, and the account hears of it; a block charged to it credits it when it goes, also after its owner
// closed it (the account goes with its last block, which the sanitizers' builds check).
TEST(PlumeStringTest, AGrowthTheChargedAccountRefusesIsNotMade) {
    constexpr size_t kLimit = 512;
    overLimitCalls = 0;
    plume::MemoryAccount* account = plume::MemoryAccount::open(kLimit, &countOverLimit);
    // chargeTo returns the account charged until now. It has to be put back before the test ends,
    // or later strings would be charged to this one.
    plume::MemoryAccount* previous = plume::chargeTo(account);
    {
        plume::String text(std::string(100, 'a').c_str());
        EXPECT_EQ(account->used(), 112u);
        // 500 + 1 bytes round up to 512. That would fit the limit alone, but with the old block
        // held during the copy it makes 624, so the text keeps its 100 characters.
        text += std::string(400, 'b').c_str(); // a block of 512 bytes beside the one of 112
        EXPECT_EQ(text.length(), 100);
        EXPECT_EQ(overLimitCalls, 1);
        // 200 + 1 bytes round up to 208, and 112 + 208 = 320 is within the limit. Once the old
        // block is released, 208 remain charged.
        text += std::string(100, 'c').c_str();
        EXPECT_EQ(text.length(), 200) << "what fits is made";
        EXPECT_EQ(account->used(), 208u);
        EXPECT_EQ(overLimitCalls, 1);
    }
    EXPECT_EQ(account->used(), 0u);
    {
        const plume::String kept(std::string(100, 'a').c_str());
        // Charging is switched back while kept still holds a block of the closed account. account
        // must not be used after this scope, since the release of that block takes the account
        // with it.
        plume::chargeTo(previous);
        account->close();
    }
}

} // namespace
