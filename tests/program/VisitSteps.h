#pragma once

// A player's community account with one friend, served on the loopback, and the taps of a visit to a
// neighbour: the bottom bar's friends button opens the neighbours' screen, a card's visit button goes
// to the friend's island, whose social bar leads home, where the neighbours' screen opens again and its
// close button closes it.
#include "GameSession.h"
#include "support/LoopbackHttpServer.h"
#include "support/LoopbackPlatform.h"
#include "support/LoopbackStorage.h"

#include <string>
#include <vector>

namespace programtest {

constexpr char kVisitFriendsButton[] = "bottomBar.btn_friends";
// The friend's card: after the card that finds friends and the player's own.
constexpr char kVisitorCardName[] = "menu_neighbours.card2.tf_name";
constexpr char kVisitCardButton[] = "menu_neighbours.card2.btn_visit";
constexpr char kVisitorName[] = "pal";
constexpr char kVisitSocialBar[] = "ssocialBar";
constexpr char kVisitHomeButton[] = "ssocialBar.socialBar.btn_home";
constexpr char kVisitNeighboursQuit[] = "menu_neighbours.btn_quit";
// The frames the island is left to settle before its picture.
constexpr char kVisitSettle[] = "wait 10";
// The run's log line once the account's friends are known.
constexpr char kVisitorFriendsListed[] = "Friends listed: 1, 1 new";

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

// From the friend's island home, the neighbours' screen closed: true once the island has settled.
inline bool ComeHome(GameSession& game) {
    return game.TapClip("hud", kVisitHomeButton) && game.AwaitShown("menus", kVisitNeighboursQuit).shown &&
           game.TapClip("menus", kVisitNeighboursQuit) && game.Command(kVisitSettle);
}

} // namespace programtest
