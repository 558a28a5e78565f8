// Service answers as record lists, damaged answers, and the log's masking of secrets.
#include "online/nexa/BaseJSONServiceResponse.h"
#include "online/nexa/ConfigAddress.h"
#include "online/nexa/NexaLog.h"

#include "support/LogCapture.h"
#include "support/NestedText.h"
#include "twwebtools/Thread.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using nexa::BaseJSONServiceResponse;
using List = std::vector<BaseJSONServiceResponse>;

// Returns the length of the whole list, not the number of records this answer added. Parsing
// appends, so a list that is used again keeps growing.
size_t parsed(const std::string& answer, List& list, int32_t type = 5) {
    EXPECT_EQ(0, nexa::ParseResponseList(answer.data(), answer.size(), list, type));
    return list.size();
}

TEST(NexaAnswersTest, RecordsAreTheRootsMembersAppendedInOrder) {
    List list;
    EXPECT_EQ(0u, parsed("[]", list));
    EXPECT_EQ(2u, parsed("[{\"id\":1},{\"id\":2}]", list, 7));
    EXPECT_EQ(1, list[0].GetJSONMessage()["id"].asInt());
    EXPECT_EQ(2, list[1].GetJSONMessage()["id"].asInt());
    EXPECT_EQ(7, list[1].GetMessageType());
    // Two records were there and the object has two members, which makes four. Member "b" is an
    // array but counts as one record, because only the root is taken apart.
    EXPECT_EQ(4u, parsed("{\"a\":{\"x\":1},\"b\":[2]}", list)) << "one record per member, after the others";
    EXPECT_EQ(1, list[2].GetJSONMessage()["x"].asInt());
    EXPECT_TRUE(list[3].GetJSONMessage().isArray());
    EXPECT_EQ(1, list[0].GetJSONMessage()["id"].asInt());
    EXPECT_EQ(4u, parsed("42", list)) << "a scalar holds no records";
}

// A garbled answer is refused, so that a caller who deletes what it fetched keeps it; an empty
// answer is an empty list.
TEST(NexaAnswersTest, CutAnswersAreRefusedAndAddNothing) {
    const std::string answer = "[{\"id\":1,\"name\":\"a\"},{\"id\":2,\"name\":\"b\"}]";
    // Tries each proper prefix. Cut 0 is the empty answer and gives 0. Cut 20 leaves the first
    // record complete but the array open, and still adds nothing: records reach the list only when
    // the whole text parses.
    for (size_t cut = 0; cut < answer.size(); ++cut) {
        List list;
        const std::string text = answer.substr(0, cut);
        EXPECT_EQ(cut == 0 ? 0 : -22, nexa::ParseResponseList(text.data(), text.size(), list, 5)) << cut;
        EXPECT_TRUE(list.empty()) << cut;
    }
    List list;
    // The length is passed separately from the text, which is also why a null pointer with length
    // 0 can stand for an empty answer.
    EXPECT_EQ(-22, nexa::ParseResponseList("<html>", 6, list, 5));
    EXPECT_EQ(0, nexa::ParseResponseList(nullptr, 0, list, 5));
}

// A deep answer is read on an operation thread's small stack, as the client reads it.
void parseDeep(void* answer, void* count) {
    List list;
    const auto* text = static_cast<const std::string*>(answer);
    // The count is written only after the expected refusal, so the caller's starting value of 99
    // survives any other outcome and fails the test.
    if (nexa::ParseResponseList(text->data(), text->size(), list, 1) == -22)
        *static_cast<size_t*>(count) = list.size();
}

TEST(NexaAnswersTest, TenThousandDeepAnswersFailCleanlyOnASmallStack) {
    // Arrays and objects are tried separately, since each kind nests in its own way.
    for (const auto& pieces : {std::make_pair("[", "]"), std::make_pair("{\"a\":", "}")}) {
        std::string answer = testsupport::nestedText(10000, pieces.first, pieces.second);
        size_t count = 99;
        twwt::Thread thread(&parseDeep, &answer, &count, "deep answer");
        thread.Start(2);
        // The thread works on this loop's local answer and count, so it has to end before count is
        // read and before they go out of scope.
        thread.Join();
        EXPECT_EQ(0u, count) << pieces.first;
    }
    List list;
    // The root array has a single member, itself an array 19 levels deep, hence one record.
    EXPECT_EQ(1u, parsed(testsupport::nestedText(20, "[", "]"), list)) << "shallow nesting still reads";
}

TEST(NexaAnswersTest, TheLocatorIsReachedByHostAndPortWhateverSchemeTheConfigurationWrites) {
    EXPECT_EQ("127.0.0.1:4000", nexa::LocatorHostOf("http://127.0.0.1:4000"));
    EXPECT_EQ("127.0.0.1:4000", nexa::LocatorHostOf("https://127.0.0.1:4000"));
    // Whatever is not plainly a host with an optional port, such as a path, a query or user
    // information, gives an empty string instead of a trimmed address.
    EXPECT_EQ("", nexa::LocatorHostOf("http://evil.example/path?"));
    EXPECT_EQ("", nexa::LocatorHostOf("http://user@host"));
    EXPECT_EQ("", nexa::LocatorHostOf(""));
}

TEST(NexaLogTest, SecretsAreMaskedInFormsQueriesAndJson) {
    // A secret's value is replaced up to the next "&" in a form or query, and up to the closing
    // quote in JSON, where the escaped quote inside r\"x does not end it. Names must match whole:
    // my_password is left alone, and so is a bare "password" without a value.
    const std::pair<const char*, const char*> cases[] = {
        {"access_token=abc&data=x", "access_token=***&data=x"},
        {"client_id=c&username=u&password=p%20w&grant_type=password",
         "client_id=c&username=***&password=***&grant_type=password"},
        {"https://h/verify?access_token=t&nonce=n1", "https://h/verify?access_token=***&nonce=***"},
        {"{\"access_token\" : \"tok\", \"refresh_token\":\"r\\\"x\"}",
         "{\"access_token\" : \"***\", \"refresh_token\":\"***\"}"},
        {"access_token=t&from_credential=facebook%3A1&secret=s1",
         "access_token=***&from_credential=***&secret=***"},
        // The device account's name, from which its password follows.
        {"credential=iphone%3AZGV2aWNl&score=3", "credential=***&score=3"},
        {"{\"target_credential\":\"iphone:ZGV2aWNl\",\"username\":\"bob\"}",
         "{\"target_credential\":\"***\",\"username\":\"***\"}"},
        {"my_password=kept", "my_password=kept"},
        {"password", "password"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, nexa::MaskSecrets(c.first)) << c.first;
}

TEST(NexaLogTest, AddressesShowTheirOperationAndNotTheAccountsAfterIt) {
    // Only the first path segment is kept, and the query is dropped even when no path comes before
    // it.
    const std::pair<const char*, const char*> cases[] = {
        {"https://h:1/data/iphone%3AZGV2aWNl/key1", "https://h:1/data"},
        {"https://h:1/locate?service=auth", "https://h:1/locate"},
        {"https://h:1", "https://h:1"},
        {"https://h:1?q=1", "https://h:1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, nexa::AddressForLog(c.first)) << c.first;
}

TEST(NexaLogTest, LinesBelowTheThresholdPrintWithTheirLevelAndIndentation) {
    testsupport::LogCapture capture;
    // Printed with the threshold still at its starting value, which holds this level back.
    nexa::Log(nexa::LOG_MAJOR, "hidden");
    nexa::Log(nexa::LOG_NONE, "level %d", 0);
    nexa::SetLogThreshold(nexa::LOG_VERBOSE);
    nexa::SetLogIndentation(2);
    // The secret arrives through the format argument, so masking has to work on the finished line
    // and not on the format string.
    nexa::Log(nexa::LOG_VERBOSE, "sent password=%s", "hunter2");
    nexa::Log(7, "beyond");
    // Threshold and indentation are shared by the whole process, so both are put back for the
    // tests that follow.
    nexa::SetLogIndentation(0);
    nexa::SetLogThreshold(nexa::LOG_NONE);
    EXPECT_EQ((std::vector<std::string>{"[NEXA_] level 0\n", "\t\t[NEXA_VERBOSE] sent password=***\n"}),
              capture.textsOf(twf::kStandardOutput));
}

} // namespace
