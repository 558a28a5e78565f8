/*
 * Feeds small XML replies to decodeFacebookReply and reads the result back through list(),
 * field(), text() and isNull(). The well-formed replies go through Decode, which reports a failed
 * decode itself; the damaged ones call the decoder directly, because there the failure and its
 * error text are what is checked.
 */
#include "platform/facebook/FacebookReply.h"

#include <gtest/gtest.h>

namespace {

// A failed decode marks the test as failed but does not stop it; the caller then gets a default
// value, which is why callers assert on list() before they look inside.
platform::FacebookValue Decode(const std::string& document) {
    std::string error;
    std::optional<platform::FacebookValue> value = platform::decodeFacebookReply(document, error);
    EXPECT_TRUE(value.has_value()) << error << " in " << document;
    return value.value_or(platform::FacebookValue{});
}

TEST(FacebookReplyTest, AUserQueryReplyIsAListOfRecords) {
    const platform::FacebookValue reply =
        Decode("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<fql_query_response list=\"true\"><user><uid>42</uid><name>Ann &amp; "
               "Lee</name></user></fql_query_response>");
    ASSERT_NE(reply.list(), nullptr);
    ASSERT_EQ(reply.list()->size(), 1u);
    const platform::FacebookValue& user = reply.list()->front();
    ASSERT_NE(user.field("uid"), nullptr);
    EXPECT_EQ(*user.field("uid")->text(), "42");
    EXPECT_EQ(*user.field("name")->text(), "Ann & Lee");
}

// Each bare uid element becomes a record whose single field carries the element's name, so the
// second entry answers field("uid") with "2".
TEST(FacebookReplyTest, TextInsideAListBecomesAOneEntryRecord) {
    const platform::FacebookValue reply =
        Decode("<friends_get_response list=\"true\"><uid>1</uid><uid>2</uid></friends_get_response>");
    ASSERT_NE(reply.list(), nullptr);
    ASSERT_EQ(reply.list()->size(), 2u);
    EXPECT_EQ(*reply.list()->at(1).field("uid")->text(), "2");
}

TEST(FacebookReplyTest, ATextReplyIsItsTextAndAnEmptyElementIsNothing) {
    EXPECT_EQ(*Decode("<users_hasAppPermission_response>1</users_hasAppPermission_response>").text(), "1");
    const platform::FacebookValue info =
        Decode("<users_getInfo_response list=\"true\"><user><name>Bo</name><pic_square/></user>"
               "<user><name>&#201;mile</name><pic_square>http://x/p.png</pic_square></user></"
               "users_getInfo_response>");
    ASSERT_EQ(info.list()->size(), 2u);
    EXPECT_TRUE(info.list()->at(0).field("pic_square")->isNull());
    // Character reference 201 is U+00C9, compared here as its two UTF-8 bytes, C3 89.
    EXPECT_EQ(*info.list()->at(1).field("name")->text(), "Émile");
    EXPECT_EQ(*info.list()->at(1).field("pic_square")->text(), "http://x/p.png");
}

TEST(FacebookReplyTest, DamagedDocumentsFailCleanly) {
    // Ten thousand opened elements, none closed: 30,000 bytes that would nest a recursive parser
    // 10,000 calls deep.
    const std::string deep = [] {
        std::string nested;
        for (int i = 0; i < 10000; ++i)
            nested += "<a>";
        return nested;
    }();
    // The last case keeps that depth but grows to 70,000 bytes with 40,000 spaces, so the refusal
    // has to hold for the longer document too.
    const std::string cases[] = {"",
                                 "<users_getInfo_response list=\"true\"><user><name>Bo",
                                 "<a><b></a></b>",
                                 "<a x=1></a>",
                                 "<a>&bogus;</a>",
                                 "<a>&#0;</a>",
                                 "<a></a>trailing",
                                 "<a><!-- cut",
                                 deep,
                                 deep + std::string(10000 * 4, ' ')};
    for (const std::string& document : cases) {
        std::string error;
        // Only the first 60 characters are printed, as the nested cases run to tens of thousands.
        EXPECT_FALSE(platform::decodeFacebookReply(document, error).has_value()) << document.substr(0, 60);
        EXPECT_FALSE(error.empty()) << document.substr(0, 60);
    }
}

} // namespace
