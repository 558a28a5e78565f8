/*
 * Declares the holder of the friends list, whose requests go out through the send methods and
 * whose entries arrive later through OnReplySuccess. Until a list reply comes, the getters give
 * their defaults.
 */
#pragma once

#include "TWXPlayer/src/Online/TWXPlayerWebComponent.h"

#include <string>
#include <vector>

// The player's friends: the list and friend invitations, over plain HTTP.
class TWXPlayerUserFriend : public TWXPlayerWebComponent {
public:
    enum Function {
        FUNCTION_ADD_USER_FRIEND = 59,
        FUNCTION_GET_USER_FRIENDS = 61,
        FUNCTION_FRIEND_COUNT = 73
    };
    static constexpr size_t kMessageLimit = 252;

    struct Friend {
        std::string userNumber, name, country;
        double real = 0;
        // The first two come from the same comma-separated group as real; fourth and state are
        // parts 4 and 5 of the entry.
        int firstNumber = 0, secondNumber = 0, fourth = 0, state = 0;
        std::string currentGame;
        int seventh = 0;
        std::string language, ninth, imageChangeTime;
        int eleventh = 0;
    };

    TWXPlayerUserFriend();

    bool sendGetUserFriends(int s, int c, bool hp);
    bool sendAddUserFriend(const char* name, const char* message, bool byNumber);

    int getFriendCount() const { return count_; }
    // The empty text (or -1 for the state) outside the list.
    std::string getFriendUserNumber(int index) const { return TextOf(index, &Friend::userNumber); }
    std::string getFriendName(int index) const { return TextOf(index, &Friend::name); }
    std::string getFriendCountry(int index) const { return TextOf(index, &Friend::country); }
    int getFriendState(int index) const;
    std::string getFriendCurrentGame(int index) const { return TextOf(index, &Friend::currentGame); }
    std::string getFriendLanguage(int index) const { return TextOf(index, &Friend::language); }
    std::string getFriendImageChangeTime(int index) const { return TextOf(index, &Friend::imageChangeTime); }

protected:
    int OnReplySuccess(int functionId) override;

private:
    // Null outside the list. The pointer holds only until the next list or count reply clears
    // friends_.
    const Friend* FriendAt(int index) const;
    std::string TextOf(int index, std::string Friend::*member) const;

    // Equals the size of friends_ after a list reply, but not necessarily after a count reply, so
    // it is no proof that an index is valid.
    int count_ = 0;
    std::vector<Friend> friends_;
};
