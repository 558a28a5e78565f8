/*
 * Sends the friend requests and turns their replies into a list read by index. OnReplySuccess
 * handles two replies: the full list, which fills both friends_ and count_, and the bare count,
 * which sets count_ and empties friends_. The getters all go through FriendAt, which does the
 * range check for them.
 */
#include "TWXPlayer/src/Online/TWXPlayerUserFriend.h"

#include "TWXPlayer/src/Online/PlayerRecord.h"
#include "TWXPlayer/src/Online/PlayerUtility.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr size_t kFriendTextWidth = 127;
constexpr size_t kLanguage = 2;
constexpr size_t kFriendShortWidth = 31;
// Three fields precede the entries, of which only field 1, the stated count, is read.
constexpr size_t kFirstFriend = 3;

} // namespace

TWXPlayerUserFriend::TWXPlayerUserFriend() : TWXPlayerWebComponent(false) {
    InitServer();
    CreateHttp();
}

bool TWXPlayerUserFriend::sendGetUserFriends(int s, int c, bool hp) {
    PlayerRecord record = Head(FUNCTION_GET_USER_FRIENDS);
    record.Number("s", s).Number("c", c).Number("hp", hp);
    PlayerUtility::Log("TWXPlayerUser::sendGetUserFriends before String2Blob -> buffer = %s\n",
                       record.Logged().c_str());
    return SendByGet(record, false, true);
}

bool TWXPlayerUserFriend::sendAddUserFriend(const char* name, const char* message, bool byNumber) {
    if (!name) return Refuse(FUNCTION_ADD_USER_FRIEND, kInvalidArgument);
    PlayerRecord record = Head(FUNCTION_ADD_USER_FRIEND);
    record.Text(byNumber ? "un" : "n", name);
    // A null message leaves the field out, while an empty one is still sent.
    if (message) record.Text("m", Cut(message, kMessageLimit));
    PlayerUtility::Log("TWXPlayerUser::sendAddUserFriend before String2Blob -> buffer = %s\n",
                       record.Logged().c_str());
    return SendByGet(record, false, true);
}

int TWXPlayerUserFriend::OnReplySuccess(int functionId) {
    const std::vector<std::string> fields = Split(Rest(), '|');
    if (functionId == FUNCTION_GET_USER_FRIENDS) {
        friends_.clear();
        // A count past the entries present is cut to them.
        const size_t ends = fields.size() - (fields.back().empty() ? 1 : 0); // a closing "|" adds no friend
        const size_t present = ends > kFirstFriend ? ends - kFirstFriend : 0;
        // A negative count is raised to 0 before the cast, which would otherwise turn it into a
        // huge number. For "a|5|b|f1|f2|" there are six fields, the closing one empty, so two
        // friends are present and the stated 5 becomes 2.
        count_ = int(std::min<size_t>(present, size_t(std::max(0, IntAt(fields, 1)))));
        for (int i = 0; i < count_; ++i) {
            const std::vector<std::string> sub = Split(At(fields, kFirstFriend + size_t(i)), '^');
            // Part 3 of an entry is itself a group of three: "1.5,2,3" gives real 1.5, firstNumber
            // 2 and secondNumber 3.
            const std::vector<std::string> numbers = Split(At(sub, 3), ',');
            Friend entry;
            entry.userNumber = Cut(At(sub, 0), kFriendTextWidth);
            entry.name = Cut(At(sub, 1), kFriendTextWidth);
            entry.country = Cut(At(sub, 2), kFriendTextWidth);
            entry.real = std::atof(At(numbers, 0).c_str());
            entry.firstNumber = IntAt(numbers, 1);
            entry.secondNumber = IntAt(numbers, 2);
            entry.fourth = IntAt(sub, 4);
            entry.state = IntAt(sub, 5);
            entry.currentGame = Cut(At(sub, 6), kFriendTextWidth);
            entry.seventh = IntAt(sub, 7);
            entry.language = Cut(At(sub, 8), kLanguage);
            entry.ninth = Cut(At(sub, 9), kFriendShortWidth);
            entry.imageChangeTime = Cut(At(sub, 10), kFriendShortWidth);
            entry.eleventh = IntAt(sub, 11);
            friends_.push_back(entry);
        }
    } else if (functionId == FUNCTION_FRIEND_COUNT) {
        // This reply brings no entries, so getFriendCount may be above 0 while every index is
        // outside the list.
        friends_.clear();
        count_ = IntAt(fields, 0);
    }
    return TWXPlayerWebComponent::OnReplySuccess(functionId);
}

const TWXPlayerUserFriend::Friend* TWXPlayerUserFriend::FriendAt(int index) const {
    // The negative test must come before the cast to size_t.
    return index >= 0 && size_t(index) < friends_.size() ? &friends_[size_t(index)] : nullptr;
}

// The member pointer selects the text, so one method serves all the text getters.
std::string TWXPlayerUserFriend::TextOf(int index, std::string Friend::*member) const {
    const Friend* entry = FriendAt(index);
    return entry ? entry->*member : "";
}

int TWXPlayerUserFriend::getFriendState(int index) const {
    const Friend* entry = FriendAt(index);
    return entry ? entry->state : -1;
}
