// The bag's inbox as its natives list and answer it: the kinds of message, which messages show, the
// sender's picture and text, and answers that name a message by its id.
#include "game/SocialFixture.h"

#include "core/constants/ConstantsTable.h"
#include "game/social/MailInbox.h"
#include "game/ui/baginbox/InboxBagNatives.h"
#include "support/EngineDoubles.h"
#include "support/NativeCalls.h"
#include "support/ScriptMembers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plume::ASValue;
using testsupport::scriptLength;
using testsupport::scriptMember;
using testsupport::scriptText;

// Provider numbers as AddFriend and LogInForConnections take them. In the messages' senders the
// first goes with the prefix "twlive:", the second with "facebook:".
constexpr uint32_t kCommunity = 2, kFacebook = 4;
// The table's number makes up the upper 16 bits of a "textId" and the text's number in that table
// the lower ones.
constexpr int32_t kMenusTable = 1;
constexpr int32_t kAcceptText = 52, kGiftBackText = 58, kSendText = 53, kGreetingText = 7;

// The gift's name is looked up when the function is called, so the constants must be loaded by
// then. The sender is put into the JSON unescaped; a quote or backslash in it would break the
// message.
std::string giftFrom(const std::string& sender) {
    const std::string coins = ConstantsTable::GetInstance().Get(ConstantId::CurrencyGift2).GetString();
    return R"({"gifts":[{"name":")" + coins + R"(","value":5}],"message":"","sender":")" + sender + R"("})";
}

// A text message of a kind; `text` is the members that carry its text.
std::string messageFrom(const std::string& sender, int32_t kind, const std::string& text) {
    // `text` is set between two commas, so it has to be one or more whole members without a comma
    // at either end, as in "text":"Hi","picture":"gone.png".
    return R"({"kind":)" + std::to_string(kind) + "," + text + R"(,"sender":")" + sender + R"("})";
}

// Kind 3 carries a text without asking for a gift, which suits the tests where only the listing or
// the id matters.
std::string noticeFrom(const std::string& sender, const std::string& text) {
    return messageFrom(sender, 3, R"("text":")" + text + R"(")");
}

class InboxTest : public gametest::SocialFixture {
protected:
    MailInbox& Inbox() { return game_->inbox; }
    void Arrive(std::vector<std::string> messages) {
        // The mail has to be in place before Refresh, which fetches what is there at that moment.
        mail_.arriving = std::move(messages);
        Inbox().Refresh();
    }
    // Asks the native for a new listing at every call, so it reflects the log-ins and answers made
    // since the last one.
    ASValue Content() {
        NativeGetInboxContent(Call({}));
        return Call.result;
    }
    // The "message" texts of the listed entries, in order.
    std::vector<std::string> ListedTexts() {
        const ASValue content = Content();
        std::vector<std::string> texts;
        // Members are reached by a dotted path with the index counted from 0, such as
        // "inbox_messages.0.message".
        for (int i = 0; i < scriptLength(content, "inbox_messages"); ++i)
            texts.push_back(
                scriptText(scriptMember(content, "inbox_messages." + std::to_string(i) + ".message")));
        return texts;
    }
    // The "uid" is the id that NativeSendGift takes to name a message; `index` is only the entry's
    // place in this one listing.
    int32_t ListedId(const ASValue& content, int index) {
        return int32_t(scriptMember(content, "inbox_messages." + std::to_string(index) + ".uid").toNumber());
    }

    testsupport::NativeCalls Call;
};

TEST_F(InboxTest, RequestsOfBothKindsShowTheirGiftButtonAndOnlyGiftAllAnswersThem) {
    UseTexts({{kAcceptText, "Accept"}, {kGiftBackText, "Gift back"}, {kSendText, "Send"}});
    AddFriend("ann", true, kFacebook);
    AddFriend("bo", true, kFacebook);
    LogInForConnections(kFacebook);
    // One message of each answerable sort: a gift, a request of kind 1 and a request of kind 2.
    // Their order decides the indices 0 to 2 checked below, where the labels are "Accept", "Gift
    // back" and "Send".
    Arrive({giftFrom("facebook:ann"), messageFrom("facebook:ann", 1, R"("text":"Help me")"),
            messageFrom("facebook:bo", 2, R"("text":"Please")")});
    const ASValue content = Content();
    EXPECT_TRUE(scriptMember(content, "inbox_accept_all_visible").toBool());
    EXPECT_TRUE(scriptMember(content, "inbox_gift_all_visible").toBool());
    ASSERT_EQ(scriptLength(content, "inbox_messages"), 3);
    EXPECT_EQ(scriptText(scriptMember(content, "inbox_messages.0.send_label")), "Accept");
    EXPECT_EQ(scriptText(scriptMember(content, "inbox_messages.1.send_label")), "Gift back");
    EXPECT_EQ(scriptMember(content, "inbox_messages.1.send_bg").toNumber(), 0);
    EXPECT_EQ(scriptText(scriptMember(content, "inbox_messages.2.send_label")), "Send");

    NativeInboxAcceptAll(Call({}));
    EXPECT_EQ(ListedTexts(), (std::vector<std::string>{"Help me", "Please"})) << "only the gift accepted";
    // Checked before the gift-all button is pressed, so that the two mails counted below can only
    // be its answers.
    EXPECT_TRUE(mail_.sent.empty());
    NativeInboxGiftAll(Call({}));
    EXPECT_EQ(Inbox().GetMessageCount(), 0u);
    ASSERT_EQ(mail_.sent.size(), 2u) << "each request answered with a gift to its sender";
    // rfind with position 0 finds the text only at the very start, so this is a prefix test: the
    // receiver is fixed and what follows in the line is left open.
    EXPECT_EQ(mail_.sent[0].rfind("facebook:ann 0 ", 0), 0u) << mail_.sent[0];
    EXPECT_EQ(mail_.sent[1].rfind("facebook:bo 0 ", 0), 0u) << mail_.sent[1];
}

TEST_F(InboxTest, AMessageFromAFacebookOrCommunitySenderShowsAsTheLogInAndTheFriendsAllow) {
    AddFriend("ann", true, kFacebook);
    // Four senders: a Facebook friend, a Facebook stranger, a community sender who is no friend,
    // and a name without a provider's prefix. The last one is listed in every state below.
    const std::vector<std::string> mail{noticeFrom("facebook:ann", "friend"),
                                        noticeFrom("facebook:zed", "stranger"),
                                        noticeFrom("twlive:carl", "community"), noticeFrom("Bo", "anyone")};
    Arrive(mail);
    // Logged in nowhere the player's own provider is the community service.
    EXPECT_EQ(ListedTexts(), (std::vector<std::string>{"community", "anyone"}));
    // The mail arrives just once; the messages are chosen anew at each listing. So "friend",
    // hidden before the log-in, appears now without another Refresh.
    LogInForConnections(kFacebook);
    // On Facebook only its friends show; the community service is no longer the player's own.
    EXPECT_EQ(ListedTexts(), (std::vector<std::string>{"friend", "anyone"}));
    // This log-in follows the one on Facebook, and ann's message stays listed after it.
    LogInForConnections(kCommunity);
    EXPECT_EQ(ListedTexts(), (std::vector<std::string>{"friend", "anyone"})) << "carl is no friend";
}

TEST_F(InboxTest, ThePictureTheHostCannotLoadFallsBackAndATextIdIsLocalizedWithTheSendersName) {
    UseMenuMovie({gametest::contractClip("", {"PushMenu", "PopMenu"}),
                  gametest::contractClip("menu_Bag", {"reloadInbox", "reloadBag"})});
    UseTexts({{kGreetingText, "Hello from #PLAYERNAME#"}});
    const boost::intrusive_ptr<testsupport::TextureDouble> picture(
        new testsupport::TextureDouble("friend.png", 4, 4));
    // Only this texture is given to the host, so "gone.png" in the second message has nothing to
    // load and its entry shows the default avatar.
    MenuHost().addTexture("friend.png", picture.get(), {4, 4});
    // The name differs from the id "ann" by its capital, so the greeting checked below proves that
    // the name is filled in and not the id.
    AddFriend("ann", true, kCommunity)->SetName("Ann");
    // The shift binds tighter than the |, so the id is (1 << 16) | 7 = 65543: table 1, text 7.
    // This message has no "text" member, so its text can come only from the id.
    Arrive({messageFrom("twlive:ann", 3,
                        R"("textId":)" + std::to_string(kMenusTable << 16 | kGreetingText) +
                            R"(,"picture":"friend.png")"),
            messageFrom("Bo", 3, R"("text":"Hi","picture":"gone.png")")});
    const ASValue content = Content();
    ASSERT_EQ(scriptLength(content, "inbox_messages"), 2);
    EXPECT_EQ(scriptText(scriptMember(content, "inbox_messages.0.icon")), "friend.png");
    EXPECT_EQ(scriptText(scriptMember(content, "inbox_messages.0.message")), "Hello from Ann");
    EXPECT_EQ(scriptText(scriptMember(content, "inbox_messages.1.icon")),
              ConstantsTable::GetInstance().Get(ConstantId::DefaultAvatar).GetString());
}

TEST_F(InboxTest, AnAnswerNamesItsMessageByIdWhateverWasRemovedBeforeIt) {
    LogInForConnections(kFacebook);
    Arrive({noticeFrom("Ann", "first"), noticeFrom("Bo", "second"), noticeFrom("Cy", "third")});
    const ASValue listed = Content();
    // Both ids are taken from one listing before any answer. Once "first" is gone, "third" stands
    // at index 1 and no longer at 2, yet its id still finds it.
    const int32_t first = ListedId(listed, 0), third = ListedId(listed, 2);
    NativeSendGift(Call({ASValue(first)}));
    NativeSendGift(Call({ASValue(third)}));
    EXPECT_EQ(ListedTexts(), std::vector<std::string>{"second"});
    // The same id once more: "second" is now the only message and must not be taken in place of
    // the one that is gone.
    NativeSendGift(Call({ASValue(third)}));
    EXPECT_EQ(ListedTexts(), std::vector<std::string>{"second"}) << "an answered id names nothing";
}

} // namespace
