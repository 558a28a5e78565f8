#pragma once

#include <cstdint>
#include <memory>
#include <string>

class Friend;
class MovieRecord;

// The menus of the social features: friends, neighbours and connections, the social bar of a visit,
// the mail icon and the bag menu. Each does nothing where its movie or clip is missing.

// Joins the social layer's requests to these menus: the connection menu asked for by the social
// connection, the log-in an inbox answer needs, and the friend manager's error and no-connection
// texts, shown in the connection error prompt.
void InstallSocialMenus();

// The player's own key, and the account type sent with online requests (0 on Facebook, else 2).
std::string GetOwnUserKey();
int32_t SocialConnectionState();

void OpenFriendsMenu();
void CloseFriendsMenu();
void PopulateFriendsMenu();
void SetFriendsMenuMessage(const std::string& text);
MovieRecord BuildFriendEntry(const Friend& entry);
void UpdateFriendEntry(const std::shared_ptr<Friend>& entry);

void LoginForNeighboursMenu();
void OnNeighboursLogin(bool success);
void CloseNeighboursMenu();
void RefreshGiftAllButton();
void PopulateNeighboursMenu();

void LoginForConnectionsMenu();
// The connection menu opens in the next frame, after its log-in check.
void RequestConnectionMenu();
void OnConnectionsLogin(bool success);
void UpdateConnectionMenuButtons(bool facebook, bool community);
void OnErrorPromptShown();
void OnErrorPromptClosed();
void CloseConnectionMenu();
bool IsConnectionMenuOpen();
void OnProviderConnected(uint32_t provider);
void OnProviderDisconnected(uint32_t provider);
void LoginForOnlineMenu();
void OnOnlineMenuLogin(bool success);

// -1 the friends list arrived (runs the pending answer); after a log-in: n >= 0 answer the message of
// id n, MailInbox::kAcceptAll accept every gift, MailInbox::kGiftAll answer every request.
void RunInboxActionAfterLogin(int32_t action);
int32_t GetPendingInboxAction();

MovieRecord BuildNetworkStatus();
void SetNetworkConnectionStatus(const std::string& clipPath);

MovieRecord BuildSocialBarContent(const Friend& entry, bool liked);
void ShowSocialBarContent(const std::shared_ptr<Friend>& entry, bool liked);
void ShowSocialBar();
void SetSocialGiftButtonEnabled(bool enabled);
void HideAddFriendButton();
void HidePreviousNeighbourButton();
void ShowPreviousNeighbourButton();
void HideNextNeighbourButton();
void ShowNextNeighbourButton();
void HideSocialBar();

void ShowMailIcon();
void HideMailIcon();
void SetMailCount(int32_t count);
bool IsMailIconVisible();
void RefreshInbox();

// The bag menu: its tab kept for the movie, then the "BagMenu" movie loaded (the HUD takes no input
// until it reports it loaded); closed, popped and unloaded. The inbox refreshed with both lists.
void OpenBagMenu(int32_t tab);
int32_t GetBagTab();
void CloseBagMenu();
void ReloadBagAndInbox(int32_t tab);

// A friend seen for the first time: known from now on, greeted with a message.
void WelcomeNewFriend(const std::shared_ptr<Friend>& entry);
bool IsNewFriend(const std::shared_ptr<Friend>& entry);

// The player's own hearts entry updated and read; the start-up chain's busy overlay ends whatever
// the outcome.
void SyncOwnLeaderboardEntry();
void SetStartupScoreSync(bool pending);
bool IsStartupScoreSyncPending();
