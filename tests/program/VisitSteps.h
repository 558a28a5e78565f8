#pragma once

// A player's community account with one friend, served on the loopback, and the taps of a visit to a
// neighbour: the bottom bar's friends button opens the neighbours' screen, a card's visit button goes
// to the friend's island, or to the built-in neighbour Zodur's, whose visit finishes the sample's goal
// of visiting a built-in neighbour; the social bar leads home, where the neighbours' screen opens again
// and its close button closes it.
#include "GameSession.h"
#include "support/LoopbackHttpServer.h"
#include "support/LoopbackPlatform.h"
#include "support/LoopbackStorage.h"

#include <chrono>
#include <string>
#include <vector>

namespace programtest {

constexpr char kVisitFriendsButton[] = "bottomBar.btn_friends";
// The friend's card: after the card that finds friends and the player's own.
constexpr char kVisitorCardName[] = "menu_neighbours.card2.tf_name";
constexpr char kVisitCardButton[] = "menu_neighbours.card2.btn_visit";
constexpr char kVisitorName[] = "pal";
constexpr char kVisitSocialBar[] = "ssocialBar";
constexpr char kVisitSocialBarName[] = "ssocialBar.socialBar.tf_name";
constexpr char kVisitHomeButton[] = "ssocialBar.socialBar.btn_home";
constexpr char kVisitNeighboursQuit[] = "menu_neighbours.btn_quit";
// The frames the island is left to settle before its picture.
constexpr char kVisitSettle[] = "wait 10";
// The run's log line once the account's friends are known.
constexpr char kVisitorFriendsListed[] = "Friends listed: 1, 1 new";
// The neighbours' screen's card slots.
constexpr int kNeighbourCards = 6;
// The first built-in neighbour, and the run's line once its island shows.
constexpr char kBuiltInNeighbour[] = "Zodur";
constexpr char kBuiltInVisitLine[] = "Visiting the built-in neighbour Zodur";
// The sample's goal of visiting a built-in neighbour (goals.tsv, GOAL_SOCIAL_1; texts/EN.txt): its
// reward dialog, title and reward.
constexpr char kVisitGoalReward[] = "DialogRewards";
constexpr char kVisitGoalCollect[] = "DialogRewards.rewards.btn_collect";
constexpr char kVisitGoalTitle[] = "Good neighbour";
constexpr int kVisitGoalCoins = 30;
constexpr int kVisitGoalXp = 10;

class CommunityWithAFriend {
public:
    CommunityWithAFriend()
        : server_(testsupport::LoopbackHttpServer::Scheme::HTTPS), storage_(server_), platform_(server_) {
        platform_.Allow(kAccount, kPassword);
        server_.Route("GET", kFriendsListing, testsupport::HttpReply::With(200, kFriends));
    }

    // The settings of a run that logs in to the account.
    std::vector<std::string> Settings() const {
        return {"FABLEMOOR_CONFIG_ADDRESS=" + server_.Address(),
                "FABLEMOOR_CA_FILE=" + server_.CertificateFile(), "FABLEMOOR_COMMUNITY_USER=me",
                std::string("FABLEMOOR_COMMUNITY_PASSWORD=") + kPassword};
    }

private:
    static constexpr char kAccount[] = "twlive:me";
    static constexpr char kPassword[] = "s3cretPw";
    static constexpr char kFriendsListing[] = "/accounts/me/connections/friend*";
    static constexpr char kFriends[] = "[{\"credential\":\"twlive:pal\"}]";

    testsupport::LoopbackHttpServer server_;
    testsupport::LoopbackStorage storage_;
    testsupport::LoopbackPlatform platform_;
};

// From the home island to the friend's: true once its social bar shows and the island has settled.
inline bool VisitTheFriend(GameSession& game) {
    return game.TapClip("hud", kVisitFriendsButton) && game.AwaitShown("menus", kVisitCardButton).shown &&
           game.Text("menus", kVisitorCardName) == kVisitorName && game.TapClip("menus", kVisitCardButton) &&
           game.AwaitShown("hud", kVisitSocialBar).shown && game.Command(kVisitSettle);
}

// The neighbours' screen's shown card whose name field reads the name: its path, once it shows within
// the seconds, or "".
inline std::string AwaitNeighbourCard(GameSession& game, const std::string& name, int seconds = 30) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        for (int card = 0; card < kNeighbourCards; ++card) {
            const std::string path = "menu_neighbours.card" + std::to_string(card);
            if (game.Bounds("menus", path).shown && game.Text("menus", path + ".tf_name") == name)
                return path;
        }
        if (std::chrono::steady_clock::now() >= deadline || !game.Command("wait 5")) return "";
    }
}

// From the home island to Zodur's by the neighbours' screen, wherever its card stands: true once the
// island has settled with the visit goal's reward dialog over it. The output's step starts at the
// visit's tap.
inline bool VisitZodur(GameSession& game) {
    if (!game.TapClip("hud", kVisitFriendsButton)) return false;
    const std::string card = AwaitNeighbourCard(game, kBuiltInNeighbour);
    game.Step();
    // The reward comes while the island still loads, before touches count again.
    return !card.empty() && game.TapClip("menus", card + ".btn_visit") &&
           game.AwaitShown("hud", kVisitSocialBar).shown && game.Await(kBuiltInVisitLine) &&
           game.Text("hud", kVisitSocialBarName) == kBuiltInNeighbour &&
           game.AwaitShown("hud", kVisitGoalReward).shown && game.Command(kVisitSettle);
}

// The visit goal's reward collected: true once its dialog has gone.
inline bool CollectVisitReward(GameSession& game) {
    return game.TapClip("hud", kVisitGoalCollect) && game.Command(kVisitSettle) &&
           !game.Bounds("hud", kVisitGoalReward).shown;
}

// From a neighbour's island home, the neighbours' screen closed: true once the island has settled.
inline bool ComeHome(GameSession& game) {
    return game.TapClip("hud", kVisitHomeButton) && game.AwaitShown("menus", kVisitNeighboursQuit).shown &&
           game.TapClip("menus", kVisitNeighboursQuit) && game.Command(kVisitSettle);
}

} // namespace programtest
