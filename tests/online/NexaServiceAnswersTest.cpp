// The answers the service operations hand over: records appended to the caller's list, a garbled,
// cut or deeply nested answer refused with -22 and the list left as it was, byte and text outputs.
#include "NexaServicesFixture.h"

#include "support/NestedText.h"

#include <cstdlib>
#include <functional>

namespace {

using nexatest::NexaServicesTest;
using testsupport::HttpReply;

// Sets replies on the fixture's server, makes synchronous service calls and checks the return code
// together with what the caller's output holds afterwards. The damaged answers sit in one table,
// and a helper plays each of them to a call passed in as a function, so covering a further list
// operation takes one lambda. The other tests route a path first, then call, then read the record
// list, the text or the byte buffer, since the answer is fixed by whatever route stands when the
// request arrives.
constexpr int32_t kBadJson = -22;

class NexaServiceAnswersTest : public NexaServicesTest {
protected:
    // The answers no list operation may read as a list.
    static std::vector<std::pair<const char*, std::string>> DamagedAnswers() {
        // Two complete objects: dropping just the closing bracket leaves both elements readable,
        // so a reader that appended records as it went would already have added two before it
        // noticed the end.
        const std::string whole = "[{\"id\":\"m1\",\"gift\":3},{\"id\":\"m2\"}]";
        return {{"not JSON", "<html>busy</html>"},
                {"cut inside a text", whole.substr(0, 12)},
                {"cut before its end", whole.substr(0, whole.size() - 1)},
                {"ten thousand deep", testsupport::nestedText(10000, "[", "]")},
                {"ten thousand deep objects", testsupport::nestedText(10000, "{\"a\":", "}")}};
    }
    // The list starts with one record, which shows two things at once: a refused answer adds
    // nothing, and it does not clear what the caller already had.
    void ExpectRefused(const std::function<int32_t(Records&)>& call) {
        for (const auto& answer : DamagedAnswers()) {
            SCOPED_TRACE(answer.first);
            AnswerEveryService(HttpReply::With(200, answer.second));
            Records list;
            list.emplace_back(Json::Value("kept"), 0);
            EXPECT_EQ(kBadJson, call(list));
            // ASSERT and not EXPECT, because the next line reads element 0 and must not run on an
            // empty list.
            ASSERT_EQ(1u, list.size()) << "the list is left as it was";
            EXPECT_EQ("kept", list[0].GetJSONMessage().asString());
        }
    }
};

TEST_F(NexaServiceAnswersTest, DamagedAnswersAreRefusedByEveryListOperation) {
    ExpectRefused([&](Records& list) {
        return Leaderboards().GetLeaderboard("t", kDevice, &list, "", 0, 0, false, nullptr, nullptr);
    });
    // The game retrieves with deletion: a garbled answer must not pass for an empty inbox.
    ExpectRefused([&](Records& list) {
        return Messaging().RetrieveMessages(kDevice, 2, true, &list, false, nullptr, nullptr);
    });
    ExpectRefused([&](Records& list) {
        return Messaging().ShowSubscriptions(kDevice, &list, false, nullptr, nullptr);
    });
    ExpectRefused([&](Records& list) {
        return Social().ListConnections(kDevice, 0, &list, 50, 0, "mygame", 0, false, nullptr, nullptr);
    });
    ExpectRefused(
        [&](Records& list) { return Social().ShowGroup(kDevice, &list, "g", false, nullptr, nullptr); });
    ExpectRefused([&](Records& list) {
        return Social().ImportFriends(kDevice, &list, 0, 0, "42", "s", false, nullptr, nullptr);
    });
}

TEST_F(NexaServiceAnswersTest, ALeaderboardAnswerIsOneRecordOfTypeThree) {
    // The answer is an object whose parts, entries and me, stay together in a single record. With
    // one record in the list beforehand the new one lands at index 1.
    server_.Route("GET", "/leaderboards/*",
                  HttpReply::With(200, "{\"entries\":[{\"rank\":1,\"score\":50}],\"me\":{\"rank\":4}}"));
    Records list;
    list.emplace_back(Json::Value(1), 0);
    ASSERT_EQ(0, Leaderboards().GetLeaderboard("t", kDevice, &list, "me", 0, 0, false, nullptr, nullptr));
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ(3, list[1].GetMessageType());
    EXPECT_EQ(50, list[1].GetJSONMessage()["entries"][0]["score"].asInt());
    EXPECT_EQ(4, list[1].GetJSONMessage()["me"]["rank"].asInt());
}

TEST_F(NexaServiceAnswersTest, MessagesAreRecordsOfTypeOneAndAnEmptyAnswerIsNoError) {
    server_.Route("GET", "/messages/*", HttpReply::With(200, "[{\"id\":\"m1\"},{\"id\":\"m2\"}]"));
    Records list;
    ASSERT_EQ(0, Messaging().RetrieveMessages(kDevice, 2, true, &list, false, nullptr, nullptr));
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ("m2", list[1].GetJSONMessage()["id"].asString());
    EXPECT_EQ(1, list[1].GetMessageType());
    // An empty body with status 200 is a success with nothing to append, so the two earlier
    // records remain.
    server_.Route("GET", "/messages/*", HttpReply::With(200, ""));
    EXPECT_EQ(0, Messaging().RetrieveMessages(kDevice, 2, true, &list, false, nullptr, nullptr));
    EXPECT_EQ(2u, list.size());
    // The body is a valid list, so the status alone keeps m3 out, and that status is what the call
    // returns.
    server_.Route("GET", "/messages/*", HttpReply::With(503, "[{\"id\":\"m3\"}]"));
    EXPECT_EQ(503, Messaging().RetrieveMessages(kDevice, 2, true, &list, false, nullptr, nullptr));
    EXPECT_EQ(2u, list.size()) << "a failed retrieval appends nothing";
}

TEST_F(NexaServiceAnswersTest, APayloadIsReadNoFurtherThanItsSize) {
    // Four bytes and no NUL after them: the text ends where the size says.
    const char payload[] = {'a', 'b', 'c', 'd', 'X', 'Y', 'Z', '\0'};
    ASSERT_EQ(0,
              Messaging().SendMessageToUser(kDevice, 2, "u", 0, "", 0, payload, 4, false, nullptr, nullptr));
    EXPECT_EQ("POST /messages/inbox/facebook:u access_token=device-token&payload=abcd", LastServiceRequest());
    const char withNul[] = {'a', '\0', 'b'};
    // Size 3 covers the NUL and the b, yet just the a goes out: the size is an upper bound, and an
    // earlier NUL ends the text.
    ASSERT_EQ(0,
              Messaging().SendMessageToUser(kDevice, 2, "u", 0, "", 0, withNul, 3, false, nullptr, nullptr));
    EXPECT_EQ("POST /messages/inbox/facebook:u access_token=device-token&payload=a", LastServiceRequest());
}

TEST_F(NexaServiceAnswersTest, AssetReadsHandOverMallocedBytesAndTexts) {
    // The explicit length 5 keeps the NUL in the body; built from the bare literal, the string
    // would end after pa.
    server_.Route("GET", "/assets/cid/p1", HttpReply::With(200, std::string("pa\0ck", 5)));
    server_.Route("GET", "/assets/cid/p1/url", HttpReply::With(200, "https://cdn/p1"));
    server_.Route("GET", "/assets/cid/gone", HttpReply::With(404, "missing"));
    char* bytes = nullptr;
    int32_t length = -1;
    ASSERT_EQ(0, Assets().GetAsset("p1", &bytes, &length, false, nullptr, nullptr));
    ASSERT_NE(nullptr, bytes);
    EXPECT_EQ(std::string("pa\0ck", 5), std::string(bytes, size_t(length)));
    // The caller owns the buffer and releases it with free, not delete.
    std::free(bytes);
    std::string address = "old";
    ASSERT_EQ(0, Assets().GetAssetURL("p1", &address, false, nullptr, nullptr));
    EXPECT_EQ("https://cdn/p1", address);
    // The pointer still holds the freed address, so it is cleared to give the null check after the
    // 404 a meaning. The length is left at 5, which makes the later 0 proof that a failed read
    // resets it.
    bytes = nullptr;
    EXPECT_EQ(404, Assets().GetAsset("gone", &bytes, &length, false, nullptr, nullptr));
    EXPECT_EQ(0, length);
    EXPECT_EQ(nullptr, bytes);
    char marker = 'm';
    // A local address stands in as a marker: starting from null, an untouched output could not be
    // told from a cleared one.
    bytes = &marker;
    EXPECT_EQ(0, Assets().GetAsset("empty", &bytes, &length, false, nullptr, nullptr));
    EXPECT_EQ(0, length);
    EXPECT_EQ(&marker, bytes) << "an empty answer leaves the output alone";
    std::string codes;
    server_.Route("POST", "/coupons/cid", HttpReply::With(200, "A1,B2"));
    ASSERT_EQ(0, Assets().CreateCoupons(kDevice, "d", &codes, 4, 2, 1, false, nullptr, nullptr));
    EXPECT_EQ("A1,B2", codes);
}

} // namespace
