/*
 * Checks the random lowercase strings, the Guid built in the same alphabet, with its comparison
 * and XML reading, and the callback that ends an online request.
 */
#include "core/ids/Guid.h"
#include "core/ids/OnlineRequestContext.h"
#include "core/ids/RandomString.h"

#include "TiCPP/ticpp.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace {

bool isLowercase(char c) {
    return c >= 'a' && c <= 'z';
}

TEST(RandomString, HasTheLengthAndOnlyLetters) {
    EXPECT_EQ("", RandomLowercaseString(0));
    const std::string text = RandomLowercaseString(300);
    ASSERT_EQ(300u, text.size());
    for (char c : text)
        EXPECT_TRUE(isLowercase(c)) << c;
    // Among 300 even draws from 26 letters a missing letter is already rare, so 20 or fewer
    // different ones would point to a poor generator.
    EXPECT_GT(std::set<char>(text.begin(), text.end()).size(), 20u);
}

TEST(GuidTest, GeneratedIdentifiersAreGroupedLetters) {
    Guid guid;
    guid.GenerateRandomGuid();
    const std::string& text = guid.GetText();
    ASSERT_EQ(36u, text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The groups have 8, 4, 4, 4 and 12 letters: 32 letters and 4 dashes make 36.
        if (i == 8 || i == 13 || i == 18 || i == 23)
            EXPECT_EQ('-', text[i]);
        else
            EXPECT_TRUE(isLowercase(text[i])) << i;
    }
}

TEST(GuidTest, GeneratedIdentifiersDoNotRepeat) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        Guid guid;
        guid.GenerateRandomGuid();
        EXPECT_TRUE(seen.insert(guid.GetText()).second);
    }
}

// Each thread seeds its own generator from the system: a new thread (or a new run) does not draw what
// an earlier one drew.
TEST(GuidTest, FreshThreadsDrawDifferentFirstIdentifiers) {
    auto firstOnANewThread = [] {
        std::string text;
        // The join comes before text is read, so the new thread has finished writing it.
        std::thread([&text] {
            Guid guid;
            guid.GenerateRandomGuid();
            text = guid.GetText();
        }).join();
        return text;
    };
    const std::string first = firstOnANewThread();
    EXPECT_EQ(first.size(), 36u);
    EXPECT_NE(first, firstOnANewThread());
}

TEST(GuidTest, EqualityIsExact) {
    EXPECT_EQ(Guid("abc"), Guid(std::string("abc")));
    EXPECT_NE(Guid("abc"), Guid("ABC"));
    EXPECT_EQ(Guid(), Guid(""));
    Guid guid("keep");
    const Guid& self = guid;
    // Assigning a Guid to itself must keep its text.
    guid = self;
    EXPECT_EQ("keep", guid.GetText());
}

TEST(GuidTest, ReadFromXmlTakesTheFirstWord) {
    ticpp::Document document;
    document.Parse("<t guid='ab cd'/>");
    // Reading stops at the space, so "ab cd" gives "ab"; a missing attribute gives an empty Guid
    // instead of an error.
    EXPECT_EQ(Guid("ab"), document.FirstChildElement()->GetAttribute<Guid>("guid"));
    EXPECT_EQ(Guid(), document.FirstChildElement()->GetAttribute<Guid>("missing"));
}

int doneCalls = 0;
void countDone() {
    ++doneCalls;
}

TEST(OnlineRequestContextTest, RunsOnDoneOnlyOnSuccess) {
    char data[4] = "abc";
    doneCalls = 0;
    auto* failed = new OnlineRequestContext(data);
    failed->onDone = countDone;
    // The third argument decides: 7 counts as a failure and leaves onDone uncalled, 0 as success.
    OnOnlineRequestDone(1, "", 7, failed);
    EXPECT_EQ(0, doneCalls);
    auto* succeeded = new OnlineRequestContext(data);
    succeeded->onDone = countDone;
    OnOnlineRequestDone(1, "", 0, succeeded);
    EXPECT_EQ(1, doneCalls);
    auto* silent = new OnlineRequestContext(data);
    // A new context has no callback, so success must also work with nothing to call.
    EXPECT_EQ(nullptr, silent->onDone);
    OnOnlineRequestDone(1, nullptr, 0, silent);
    EXPECT_STREQ("abc", data);
}

} // namespace
