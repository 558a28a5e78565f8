// The inbox on the messaging service of the services platform, on one loopback HTTPS server.
#include "PlatformSession.h"
#include "game/SocialFixture.h"

#include "engine/ui/FriendProviders.h"
#include "game/social/MessagingMailService.h"
#include "online/cloudsave/SaveGameManager.h"
#include "support/LoopbackStorage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::HttpReply;
using testsupport::HttpRequestRecord;

// The closing star matches whatever follows, such as a query behind the path.
constexpr char kInboxMail[] = "/messages/inbox/me*";
constexpr char kSecuredMail[] = "/messages/secured/me*";
// A friend's address on the service is the provider's prefix and the uid, the same form as the
// sender "twlive:me" in the payload.
constexpr char kGiftPath[] = "/messages/inbox/twlive:f1";

// Puts the game's inbox on a messaging service that talks to the loopback server of a started
// session. The inbox holds a plain pointer to the fixture's service, so it is detached before the
// fixture goes.
class MessagingMailTest : public gametest::SocialFixture {
protected:
    void SetUp() override {
        SocialFixture::SetUp();
        // Answers every message path with an empty success, so sends and deletions work without
        // more set-up. The tests route just the reads whose content matters.
        server_.Handle("/messages/*", [](const HttpRequestRecord&) { return HttpReply::With(200, ""); });
        session_.Start("me");
        game_->friendManager->SetUserName(kCommunityProviderBit, "me");
        game_->inbox.SetService(&service_);
    }
    void TearDown() override {
        // The game belongs to the base fixture and outlives service_, so a pointer left in the
        // inbox would dangle.
        game_->inbox.SetService(nullptr);
        // The save manager, which the inbox's save starts, holds the client until its own end.
        savemanager::SaveGameManager::DestroyInstance();
        // Comes after the save manager's end, because that one still holds the session's client.
        session_.Stop();
        SocialFixture::TearDown();
    }

    std::vector<HttpRequestRecord> RequestsTo(const std::string& method, const std::string& prefix) const {
        return session_.RequestsTo(method, prefix);
    }
    // The body is made of form fields, and the gift's JSON is the one named "payload".
    std::string Payload(const HttpRequestRecord& request) const {
        return testsupport::LoopbackStorage::FieldsOf(request.body)["payload"];
    }

    // Must stand before server_, which is a reference into it.
    gametest::PlatformSession session_;
    testsupport::LoopbackHttpServer& server_ = session_.server();
    MessagingMailService service_;
};

TEST_F(MessagingMailTest, AGiftGoesToTheFriendsInboxAsItsJsonAndAReplySaysSo) {
    const auto friendOnline = AddFriend("f1", false, kCommunityProviderBit);
    MailInbox& inbox = game_->inbox;
    inbox.SendGift(*friendOnline, "gold", 5, true, 0, 0);
    // Sending a gift does not wait for the server, so the request is awaited before its content is
    // read.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return RequestsTo("POST", kGiftPath).size() == 1; }));
    EXPECT_EQ(Payload(RequestsTo("POST", kGiftPath)[0]),
              "{\"gifts\":[{\"name\":\"gold\",\"value\":5}],\"message\":\"\",\"sender\":\"twlive:me\"}");
    EXPECT_NE(RequestsTo("POST", kGiftPath)[0].body.find("access_token=token-me"), std::string::npos);

    // The fourth argument makes the difference: with true the message was empty, with false it is
    // "REPLY". The server keeps its earlier requests, so this one is the second, at index 1.
    inbox.SendGift(*friendOnline, "gold", 5, false, 0, 0);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return RequestsTo("POST", kGiftPath).size() == 2; }));
    EXPECT_NE(Payload(RequestsTo("POST", kGiftPath)[1]).find("\"message\":\"REPLY\""), std::string::npos);
}

TEST_F(MessagingMailTest, RefreshKeepsAndSavesTheMailOfBothTransportsThenDeletesItById) {
    server_.Route("GET", kInboxMail,
                  HttpReply::With(200, "[{\"id\":\"m1\",\"gift\":\"egg\"},{\"id\":\"m2\"}]"));
    server_.Route("GET", kSecuredMail, HttpReply::With(200, "[{\"id\":\"s1\"}]"));
    // Set to 0 so that any other value after the refresh shows that the game was saved.
    game_->lastSaveTime = 0;
    MailInbox& inbox = game_->inbox;
    // Two messages from the inbox and one from the secured mail make 3. The inbox's come first, so
    // message 0 is "m1" with its gift.
    EXPECT_EQ(inbox.Refresh(), 3u);
    ASSERT_EQ(inbox.GetMessageCount(), 3u);
    EXPECT_NE(inbox.GetMessage(0).find("\"gift\":\"egg\""), std::string::npos) << inbox.GetMessage(0);
    EXPECT_NE(game_->lastSaveTime, 0) << "saved before the server lets the mail go";
    // Each message is deleted by a POST to a path that ends in its own id, so mail that arrived
    // after the read would stay on the server.
    for (const char* path : {"/messages/inbox/me/m1", "/messages/inbox/me/m2", "/messages/secured/me/s1"})
        EXPECT_TRUE(testsupport::WaitUntil([&] { return RequestsTo("POST", path).size() == 1; })) << path;
    for (const auto& read : RequestsTo("GET", "/messages/"))
        EXPECT_EQ(read.path.find("delete="), std::string::npos) << "read without deleting: " << read.path;
}

TEST_F(MessagingMailTest, AGarbledAnswerKeepsNothingAndDeletesNothing) {
    // The array is cut off after a readable "m1". No part of such an answer is kept, since a
    // message taken from it would also have to be deleted.
    server_.Route("GET", kInboxMail, HttpReply::With(200, "[{\"id\":\"m1\""));
    server_.Route("GET", kSecuredMail, HttpReply::With(200, "not mail"));
    MailInbox& inbox = game_->inbox;
    EXPECT_EQ(inbox.Refresh(), 0u);
    EXPECT_EQ(inbox.GetMessageCount(), 0u);
    // Both transports are asked, whatever the other one answers. With no POST sent, the mail stays
    // on the server for a later refresh.
    EXPECT_EQ(RequestsTo("GET", "/messages/").size(), 2u);
    EXPECT_TRUE(RequestsTo("POST", "/messages/").empty());
}

} // namespace
