#include "TWXPlayer/src/Online/TWXPlayerLeaderboard.h"
#include "TWXPlayer/src/Online/TWXPlayerMessage.h"
#include "TWXPlayer/src/Online/TWXPlayerUser.h"
#include "TWXPlayer/src/Online/TWXPlayerUserFriend.h"

#include "ServicesFixture.h"

namespace {

using testsupport::FieldOf;
using testsupport::LoopbackHttpServer;
using testsupport::PlayerServicesServer;

// Each component, logged in as user 123, against the scripts' stand-in over plain HTTP.
class SocialTest : public ServicesTest {
protected:
    SocialTest() : server_(LoopbackHttpServer::Scheme::HTTP), services_(server_) {
        Configure("http://" + server_.Address() + "/p.php");
    }

    template <typename Component> void Prepare(Component& component) {
        component.SetUser("123");
        component.SetObserver(&observer_);
    }
    // Sends through the call and pumps the component until it is idle; the record the scripts got.
    template <typename Component, typename Send> std::string Sent(Component& component, Send send) {
        const size_t before = services_.Records().size();
        if (!send()) return "<refused>";
        PumpUntil([&] { component.Update(); }, [&] { return !component.IsBusy(); });
        const auto records = services_.Records();
        return records.size() > before ? records.back() : "<none>";
    }
    // The refusals and error replies heard, without the unanswered requests' network errors.
    std::vector<std::string> Failures() const {
        std::vector<std::string> failures;
        for (const std::string& call : observer_.calls)
            if (call.rfind("failure", 0) == 0) failures.push_back(call);
        return failures;
    }
    template <typename Component> void Reply(Component& component, const std::string& reply) {
        component.ParseReply(reply.data(), int(reply.size()));
    }

    LoopbackHttpServer server_;
    PlayerServicesServer services_;
    RecordingObserver observer_;
};

TEST_F(SocialTest, TrophiesGoAsOneCommaList) {
    TWXPlayerUser user;
    Prepare(user);
    const int three[] = {5, 7, 9};
    EXPECT_EQ(Sent(user, [&] { return user.sendAwardTrophy(three, 3); }), "f|85|i|7|u|123|t|5,7,9|");
    EXPECT_EQ(Sent(user, [&] { return user.sendAwardTrophy(three, 1); }), "f|85|i|7|u|123|t|5|");
    EXPECT_EQ(Sent(user, [&] { return user.sendAwardTrophy(three, 0); }), "<refused>");
    EXPECT_EQ(observer_.calls.back(), "failure 85 -100");
}

TEST_F(SocialTest, UserRequestsAndTheirRefusals) {
    TWXPlayerUser user;
    Prepare(user);
    EXPECT_EQ(Sent(user, [&] { return user.sendGetUserInfo(nullptr, false); }), "f|81|i|7|u|123");
    EXPECT_EQ(Sent(user, [&] { return user.sendGetUserInfo("ann", true); }), "f|81|i|7|u|123|un|ann|");
    EXPECT_EQ(Sent(user, [&] { return user.sendAppleUserInfo("dev", "d1", true, "EN"); }),
              "f|115|i|7|u|Tarnwick|d|d1|udid|dev|s|free|l|EN|");
    EXPECT_EQ(Sent(user, [&] { return user.sendRetrievalPassword("bob", true, "dev"); }),
              "f|52|i|7|u|bob|push|1|udid|dev|");
    for (int state : {1, 4})
        EXPECT_EQ(Sent(user, [&] { return user.sendSetUserState(state); }), "<refused>");
    EXPECT_EQ(Sent(user, [&] { return user.sendAppleUserInfo(nullptr, "d", false, "l"); }), "<refused>");
    EXPECT_EQ(Sent(user, [&] { return user.sendRetrievalPassword("", false, nullptr); }), "<refused>");
    EXPECT_EQ(Failures(), (std::vector<std::string>{"failure 97 -100", "failure 97 -100", "failure 115 98",
                                                    "failure 52 46"}));
    EXPECT_EQ(Sent(user, [&] { return user.sendSetUserState(2); }), "f|97|i|7|u|123|a|2|");
}

TEST_F(SocialTest, UserRepliesAreKept) {
    TWXPlayerUser user;
    Reply(user, "f|64|r|s|t|12|skip|abc|a|3|");
    EXPECT_EQ(user.GetStateT(), 12);
    EXPECT_EQ(user.GetStateText(), "abc");
    EXPECT_EQ(user.GetStateA(), 3);
    Reply(user, "f|64|r|s|x|1|");
    EXPECT_EQ(user.GetStateT(), -1);
    EXPECT_EQ(user.GetStateText(), "");

    Reply(user, "f|101|r|s|mine|");
    EXPECT_EQ(user.getAvatarData(), "mine");
    Reply(user, "f|101|r|s|n|ann|theirs|");
    EXPECT_EQ(user.GetOtherAvatarData(), "theirs");
    EXPECT_EQ(user.getAvatarData(), "");
    EXPECT_EQ(user.GetOtherName(), "ann");

    Reply(user, "f|70|r|s|n|ann|d|k9|t|tt|url|http://a/|");
    EXPECT_EQ(user.getOtherAvatarKey(), "k9");
    EXPECT_EQ(user.GetAvatar().key, "");

    Reply(user, "f|81|r|s|a|ann|b|x|c|y|d|5|e|e|f|f|g|g|h|42|i|i|j|j|k|0|l|l|m|7|o|8|");
    ASSERT_EQ(user.GetUserInfo().size(), 14u);
    EXPECT_EQ(user.GetUserInfo()[0], "ann");
    EXPECT_EQ(user.GetUserInfo()[3], "1");
    EXPECT_EQ(user.GetUserInfo()[7], "42");
    EXPECT_EQ(user.GetUserInfo()[10], "0");
    EXPECT_EQ(user.GetUserInfo()[13], "8");

    Reply(user, "f|88|r|s|<rss><channel><title>c</title><item><id>1</id></item></channel></rss>");
    ASSERT_EQ(user.GetFeedA().size(), 1u);
    EXPECT_EQ(user.GetFeedA()[0].items[0].id, "1");
    Reply(user, "f|88|r|s|not xml");
    EXPECT_EQ(user.GetFeedA().size(), 1u);

    Reply(user, "f|63|r|s|n|ann|a^b^3|c^d^4|");
    // The trailing separator gives an empty last entry.
    ASSERT_EQ(user.GetList(63).size(), 3u);
    EXPECT_EQ(user.GetList(63)[1].number, 4);
    EXPECT_EQ(user.GetList(63)[2].first, "");
    Reply(user, "f|58|r|s|whole|text|");
    EXPECT_EQ(user.GetText(58), "whole|text|");
}

TEST_F(SocialTest, KeptValuesComeFromTheirPositionsAndKeys) {
    TWXPlayerUser user;
    Reply(user, "f|67|r|s|n|ann|2.5,3,4|");
    EXPECT_EQ(user.GetNumber(67, 0), 2.5);
    EXPECT_EQ(user.GetNumber(67, 2), 4);
    EXPECT_EQ(user.GetOtherName(), "ann");
    Reply(user, "f|69|r|s|12|");
    EXPECT_EQ(user.GetNumber(69), 12);
    Reply(user, "f|90|r|s|a|b|c|abcdefghij|e|77|");
    EXPECT_EQ(user.GetText(90, 0), "b");
    EXPECT_EQ(user.GetText(90, 1), "abcdefg");
    EXPECT_EQ(user.GetNumber(90), 77);
    Reply(user, "f|98|r|s|t|tee|");
    EXPECT_EQ(user.GetText(98, 0), "");
    EXPECT_EQ(user.GetText(98, 1), "tee");
    Reply(user, "f|217|r|s|x|cd|code|tgi|");
    EXPECT_EQ(user.GetText(217), "code");
    EXPECT_EQ(user.GetNumber(217), 0);
    Reply(user, "f|217|r|s|tgi|9|cd|c|");
    EXPECT_EQ(user.GetNumber(217), 9);
    Reply(user, "f|116|r|s|-4|");
    EXPECT_EQ(user.GetNumber(116), -4);
    Reply(user, "f|53|r|s|a|second|");
    EXPECT_EQ(user.GetText(53), "second");
}

TEST_F(SocialTest, RankingsReadThePlayersHeadAndTheEntries) {
    TWXPlayerLeaderboard board;
    Prepare(board);
    EXPECT_EQ(Sent(board, [&] { return board.sendRankGet(-1, 1, 2, 3, false, false); }),
              "f|111|i|7|u|123|p|2|t|3|x|1|c|0|");
    Reply(board, "f|111|r|s|n|1|ann|500|2|bob|400|");
    EXPECT_EQ(board.getRankingCount(), 2);
    EXPECT_EQ(board.getCurrentPlayerRank(), TWXPlayerLeaderboard::kNone);
    EXPECT_EQ(board.getRankingName(1), "bob");
    EXPECT_EQ(board.getRankingScore(0), 500);
    EXPECT_EQ(board.getRankingScore(2), TWXPlayerLeaderboard::kNone);
    EXPECT_EQ(board.getRankingRank(-1), -1);

    Reply(board, "f|111|r|s|y|5|x|900|1|ann|950|2|bob|940|");
    EXPECT_EQ(board.getCurrentPlayerRank(), 5);
    EXPECT_EQ(board.getCurrentPlayerScore(), 900);
    EXPECT_EQ(board.getRankingCount(), 2);
    EXPECT_EQ(board.getRankingName(0), "ann");

    Reply(board, "f|111|r|s|q|1|");
    EXPECT_EQ(board.getRankingCount(), 0);

    EXPECT_EQ(Sent(board, [&] { return board.sendRankGet(4, 1, 2, 3, true, false); }),
              "f|111|i|7|u|123|p|2|t|3|x|1|c|1|l|4|");
    Reply(board, "f|111|r|s|y|5|x|me|900|1|ann|hi|950|");
    EXPECT_EQ(board.getCurrentPlayerExtraText(), "me");
    EXPECT_EQ(board.getRankingExtraText(0), "hi");
    EXPECT_EQ(board.getRankingScore(0), 950);
}

TEST_F(SocialTest, AScoreWithoutALeaderboardSendsNoL) {
    TWXPlayerLeaderboard board;
    Prepare(board);
    EXPECT_EQ(Sent(board, [&] { return board.sendHighscore(77, -1, 2, false); }),
              "f|110|i|7|u|123|t|2|s|77|");
    EXPECT_EQ(Sent(board, [&] { return board.sendHighscore(77, 3, 2, true); }),
              "f|0|i|7|u|123|l|3|t|2|s|77|");
    Reply(board, "f|110|r|s|a|b|c|12|");
    EXPECT_EQ(board.getCurrentPlayerRank(), 12);
}

TEST_F(SocialTest, AFriendListOfTwoHasTwoFriends) {
    TWXPlayerUserFriend friends;
    Prepare(friends);
    EXPECT_EQ(Sent(friends, [&] { return friends.sendGetUserFriends(1, 2, true); }),
              "f|61|i|7|u|123|s|1|c|2|hp|1|");
    Reply(friends, "f|61|r|s|x|2|y|9^ann^NO^1.5,2,3^4^1^game^7^en^n^1700^11|8^bob^SE^0,0,0^0^2^^0^sv^^^0|");
    EXPECT_EQ(friends.getFriendCount(), 2);
    EXPECT_EQ(friends.getFriendName(0), "ann");
    EXPECT_EQ(friends.getFriendState(1), 2);
    EXPECT_EQ(friends.getFriendCurrentGame(0), "game");
    EXPECT_EQ(friends.getFriendLanguage(1), "sv");
    EXPECT_EQ(friends.getFriendImageChangeTime(0), "1700");
    EXPECT_EQ(friends.getFriendName(2), "");
    EXPECT_EQ(friends.getFriendState(2), -1);
}

TEST_F(SocialTest, AFriendCountPastTheEntriesIsCutToThem) {
    TWXPlayerUserFriend friends;
    Reply(friends, "f|61|r|s|x|2147483647|y|9^ann|");
    EXPECT_EQ(friends.getFriendCount(), 1);
    EXPECT_EQ(friends.getFriendName(0), "ann");
    Reply(friends, "f|61|r|s|x|-5|y|");
    EXPECT_EQ(friends.getFriendCount(), 0);
}

TEST_F(SocialTest, ANameHoldingTheSeparatorIsRefused) {
    TWXPlayerUserFriend friends;
    Prepare(friends);
    EXPECT_EQ(Sent(friends, [&] { return friends.sendAddUserFriend("bob|p|x", "hi", false); }), "<refused>");
    EXPECT_EQ(observer_.calls, std::vector<std::string>{"failure 59 -100"});
    EXPECT_EQ(Sent(friends, [&] { return friends.sendAddUserFriend("bob", "hi", true); }),
              "f|59|i|7|u|123|un|bob|m|hi|");
}

TEST_F(SocialTest, AnInvitationSendsNoTextsAndTypeOneIsRefused) {
    TWXPlayerMessage messages;
    Prepare(messages);
    EXPECT_EQ(
        Sent(messages, [&] { return messages.SendOnlineMessage("ann", 8, "text", "other", -1, false); }),
        "f|77|i|7|u|123|t|8|l||o||n|ann|");
    EXPECT_EQ(Sent(messages, [&] { return messages.SendOnlineMessage("ann", 2, "hi", "o", 3, true); }),
              "f|77|i|7|u|123|t|2|l|hi|o|o|un|ann|level|3|");
    EXPECT_EQ(Sent(messages, [&] { return messages.SendOnlineMessage("ann", 1, "hi", "o", 3, true); }),
              "<refused>");
    EXPECT_EQ(Sent(messages, [&] { return messages.SendOnlineMessage("ann", 2, "hi", "", 3, true); }),
              "<refused>");
    EXPECT_EQ(Failures(), (std::vector<std::string>{"failure 77 -100", "failure 77 -100"}));
    Reply(messages, "f|75|r|s|x|1|y|4^5^a^b^c^d^1|");
    ASSERT_EQ(messages.GetMessages().size(), 1u);
    EXPECT_EQ(messages.GetMessages()[0].second, 5);
    EXPECT_EQ(messages.GetMessages()[0].texts[3], "d");
    EXPECT_TRUE(messages.GetMessages()[0].flag);
    Reply(messages, "f|74|r|s|a^1^2^3|b^4^5^6|");
    EXPECT_EQ(messages.GetCounters()[1][2], 6);
}

} // namespace
