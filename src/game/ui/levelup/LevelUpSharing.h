#pragma once

#include <cstdint>

class MonsterInstance;
class MovieRecord;

// The share buttons of the level-up and achievement dialogs and the follow buttons of the free-currency
// offer: each queues a social request with the friend manager, whose completion posts the story (on
// the request's networks only) or follows the maker's page.

// Request kinds.
enum SocialRequestKind : int32_t {
    kPlayerLevelUpShare = 0,
    kMonsterLevelUpShare = 1,
    kAchievementShare = 2,
    kFacebookFollow = 4,
    kTwitterFollow = 5,
};

// The share dialog's content: the species' shop name as "uid" and the localized share text naming it.
MovieRecord BuildMonsterLevelUpShareContent(const MonsterInstance& monster);
// The monster's share dialog filled with its content, sharing enabled, and queued.
void ShowMonsterLevelUpShare(const MonsterInstance& monster);
void HideMonsterLevelUpShare();

// The first network the player is logged in to, Facebook before the community service before
// Twitter; logged in to none, the dialog's connect buttons are refreshed so the player can log in.
void ShareOnAnyNetwork(int32_t kind, int32_t value);
// The request of the kind on the providers (value: the achievement's index) given to the friend
// manager's log-in; a kind without a completion does nothing.
void PostSocialRequest(int32_t kind, uint32_t providers, int32_t value);

// The completions; ok false does nothing. The stories go to the providers of the mask.
void OnPlayerLevelUpShareDone(bool ok, uint32_t providers);
// Only while the home island's close-up shows a monster.
void OnMonsterLevelUpShareDone(bool ok, uint32_t providers);
void OnAchievementShareDone(bool ok, uint32_t providers, int32_t achievement);
void OnFacebookFollowDone(bool ok);
void OnTwitterFollowDone(bool ok);

// The free-currency offer's Facebook follow, after the networks' log-in.
void FollowMakerOnFacebook();
// The built-in friends switched on after the neighbours' log-in; once the friend manager exists.
void RequestNpcFriends();
