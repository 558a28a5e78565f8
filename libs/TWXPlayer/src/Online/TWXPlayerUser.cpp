/*
 * Builds the request records of the user functions and keeps what their replies carry. Each send
 * method checks its arguments, assembles key and value pairs in a PlayerRecord, logs them and
 * passes the record to SendByGet. When a reply succeeds, OnReplySuccess splits its payload at "|"
 * and lets ReadValues try it first; the replies it declines go to a reader with members of its
 * own. The getters then return the stored values, which stay until a later reply replaces them.
 */
#include "TWXPlayer/src/Online/TWXPlayerUser.h"

#include "TWXPlayer/src/Online/PlayerRecord.h"
#include "TWXPlayer/src/Online/PlayerUtility.h"

#include <cstdlib>

namespace {

constexpr int kStateAway = 2;
constexpr int kStateBusy = 3;
constexpr size_t kShort = 31;
constexpr size_t kUrl = 1023;
constexpr size_t kText = 127;
constexpr size_t kStateTextLimit = 15;
// Characters kept of each user-information value, or its kind when it is no text.
constexpr int kFlag = -1;
// Both kinds are negative so that they cannot be mistaken for a character limit in the table
// below.
constexpr int kInt = -2;
// The position in this table is the position of the value in the reply, so entries must not be
// reordered. Entry 3, for instance, is a flag and entry 7 a number, while entries 0 and 1 keep 15
// characters.
constexpr int kUserInfoKinds[TWXPlayerUser::kUserInfoValues] = {15,   15,  127, kFlag, 127, 127,  127,
                                                                kInt, 127, 127, kFlag, 127, kInt, kInt};
// Replies told apart by number alone. Those with a case in ReadValues never reach the switch in
// OnReplySuccess, so a number must not be given a case in both.
enum ReplyFunction {
    REPLY_SECOND_FIELD = 53,
    REPLY_WHOLE = 58,
    REPLY_LIST = 63,
    REPLY_STATE = 64,
    REPLY_NAMED_TEXT = 65,
    REPLY_NAMED_NUMBERS = 67,
    REPLY_NAMED_NUMBER = 69,
    REPLY_WHOLE_B = 89,
    REPLY_ODD_FIELDS = 90,
    REPLY_OPTIONAL_PAIRS = 98,
    REPLY_WHOLE_C = 99,
    REPLY_SHORT_LIST = 103,
    REPLY_FIRST_NUMBER = 116,
    REPLY_WHOLE_D = 205,
    REPLY_GAME_PAIRS = 217,
    REPLY_WHOLE_E = 219
};
constexpr size_t kCodeLimit = 7;

} // namespace

// Before C++17 a static constexpr array that is passed as a pointer needs this definition outside
// the class, or linking fails.
constexpr char TWXPlayerUser::kEditionUser[];

TWXPlayerUser::TWXPlayerUser() : TWXPlayerWebComponent(true) {
    InitServer();
    CreateHttp(false);
}

bool TWXPlayerUser::sendPostOnMyWall(const char* message) {
    PlayerRecord record = Head(FUNCTION_POST_ON_MY_WALL);
    record.Text("m", message ? message : "");
    PlayerUtility::Log("TWXPlayerUser::sendPostOnMyWall -> buffer = %s\n", record.Logged().c_str());
    return SendByGet(record, false, true);
}

bool TWXPlayerUser::sendAppleUserInfo(const char* udid, const char* d, bool free, const char* l) {
    // One null text refuses the whole request; empty texts pass.
    if (!udid || !d || !l) return Refuse(FUNCTION_ADD_APPLE_USER_INFO, MISSING_TEXT);
    // Built without Head, since the "u" field here carries the fixed edition name instead of the
    // current user.
    PlayerRecord record(FUNCTION_ADD_APPLE_USER_INFO);
    record.Number("i", gameId_).Text("u", kEditionUser).Text("d", d).Text("udid", udid);
    record.Text("s", free ? "free" : "full").Text("l", l);
    PlayerUtility::Log("TWXPlayerUser::sendAppleUserInfo -> buffer = %s\n", record.Logged().c_str());
    return SendByGet(record, false, true);
}

bool TWXPlayerUser::sendSetUserState(int state) {
    // Only 2 and 3 can be requested; any other state is refused before a record is built.
    if (state != kStateAway && state != kStateBusy) return Refuse(FUNCTION_SET_USER_STATE, kInvalidArgument);
    PlayerRecord record = Head(FUNCTION_SET_USER_STATE);
    record.Number("a", state);
    PlayerUtility::Log("TWXPlayerUser::sendSetUserState -> buffer = %s\n", record.Logged().c_str());
    return SendByGet(record, false, true);
}

bool TWXPlayerUser::sendGetUserAvatar(const char* name, bool byNumber) {
    PlayerRecord record = Head(FUNCTION_GET_USER_AVATAR);
    // With no name the pair is left out altogether. ReadAvatar later decides from the reply, not
    // from this request, whose avatar it holds.
    if (name) record.Text(byNumber ? "un" : "n", name);
    PlayerUtility::Log("TWXPlayerUser::sendGetUserAvatar before String2Blob -> buffer = %s\n",
                       record.Logged().c_str());
    return SendByGet(record, false, true);
}

bool TWXPlayerUser::sendDownloadUserAvatar(const char* key) {
    PlayerRecord record = Head(FUNCTION_DOWNLOAD_USER_AVATAR);
    record.Text("d", key ? key : "");
    PlayerUtility::Log("TWXPlayerUser::sendGetUserAvatar before String2Blob -> buffer = %s\n",
                       record.Logged().c_str());
    return SendByGet(record, false, true);
}

bool TWXPlayerUser::sendRetrievalPassword(const char* userName, bool push, const char* udid) {
    if (!userName || !*userName) return Refuse(FUNCTION_RETRIEVAL_PASSWORD, NO_USER_NAME);
    PlayerRecord record(FUNCTION_RETRIEVAL_PASSWORD);
    // The name given by the caller goes into "u", not user_, so the request does not depend on a
    // stored user.
    record.Number("i", gameId_).Text("u", userName);
    // The two fields go together: push without a udid, or a udid without push, adds neither.
    if (push && udid) record.Number("push", 1).Text("udid", udid);
    PlayerUtility::Log("TWXPlayerUser::sendRetrievalPassword before String2Blob -> buffer = %s\n",
                       record.Logged().c_str());
    return SendByGet(record, false, true);
}

bool TWXPlayerUser::sendAwardTrophy(const int* trophies, int count) {
    if (!trophies || count <= 0) return Refuse(FUNCTION_AWARD_TROPHY, kInvalidArgument);
    std::string list;
    // Joins the numbers with commas and no trailing one: 3, 8 and 12 become "3,8,12". The caller
    // must supply at least count readable ints.
    for (int i = 0; i < count; ++i)
        list += (i ? "," : "") + std::to_string(trophies[i]);
    PlayerRecord record = Head(FUNCTION_AWARD_TROPHY);
    record.Text("t", list);
    PlayerUtility::Log("TWXPlayerUser::sendAwardTrophy before String2Blob -> buffer = %s\n",
                       record.Logged().c_str());
    return SendByGet(record, false, true);
}

bool TWXPlayerUser::sendGetUserInfo(const char* name, bool byNumber) {
    PlayerRecord record(FUNCTION_GET_USER_INFO);
    record.Number("i", gameId_);
    // Without a name the record ends with the user id and no closing separator.
    if (name)
        record.Text("u", user_).Text(byNumber ? "un" : "n", name);
    else
        record.OpenText("u", user_);
    PlayerUtility::Log("TWXPlayerUser::sendGetUserInfo before String2Blob -> buffer = %s\n",
                       record.Logged().c_str());
    return SendByGet(record, false, true);
}

// Detects the optional "n" pair that opens a reply about another user. The result is the index of
// the first field after it, 2 or 0, so callers can use it both as an offset and as a test. Without
// the pair otherName_ keeps its earlier value.
size_t TWXPlayerUser::NamePair(const std::vector<std::string>& fields) {
    if (At(fields, 0) != "n") return 0;
    otherName_ = At(fields, 1);
    return 2;
}

void TWXPlayerUser::ReadState(const std::vector<std::string>& fields) {
    // Cleared first, so a reply that starts with none of the known keys leaves no values of an
    // earlier one.
    stateT_ = stateA_ = -1;
    stateText_.clear();
    size_t at = 0;
    const std::string first = At(fields, 0);
    if (first == "n" || first == "un") {
        otherName_ = At(fields, 1);
        at = 2;
    } else if (first != "t") {
        return;
    }
    if (At(fields, at) == "t") {
        stateT_ = IntAt(fields, at + 1);
        at += 2;
    }
    // Only the position counts for the text; its key is not looked at. For "n|Bob|t|5|s|Hi|a|2"
    // the index is 4 here, so the text is field 5, "Hi", and the "a" number is field 7, 2.
    stateText_ = Cut(At(fields, at + 1), kStateTextLimit);
    if (At(fields, at + 2) == "a") stateA_ = IntAt(fields, at + 3);
}

void TWXPlayerUser::ReadAvatar(const std::vector<std::string>& fields) {
    const size_t at = NamePair(fields);
    // The name pair picks the target, so the player's own avatar and the last one of another user
    // are kept side by side. The values are fields 1, 3 and 5 without the pair and 3, 5 and 7 with
    // it; their keys are not checked.
    Avatar& target = at ? otherAvatar_ : avatar_;
    target.key = Cut(At(fields, at + 1), kShort);
    target.t = Cut(At(fields, at + 3), kShort);
    target.url = Cut(At(fields, at + 5), kUrl);
}

// Fourteen pairs taken by their position, whatever their keys.
void TWXPlayerUser::ReadUserInfo(const std::vector<std::string>& fields) {
    userInfo_.clear();
    const size_t at = NamePair(fields);
    for (size_t i = 0; i < size_t(kUserInfoValues); ++i) {
        // Skips the key in front of each value: after a name pair, value 3 is field 2 + 6 + 1 = 9.
        const std::string value = At(fields, at + 2 * i + 1);
        const int kind = kUserInfoKinds[i];
        // Any nonzero number is stored as "1", so readers of GetUserInfo have just two texts to
        // compare with. The braces make a one-field list, which lets IntAt parse a single value.
        if (kind == kFlag)
            userInfo_.push_back(IntAt({value}, 0) != 0 ? "1" : "0");
        else if (kind == kInt)
            userInfo_.push_back(std::to_string(IntAt({value}, 0)));
        else
            userInfo_.push_back(Cut(value, size_t(kind)));
    }
}

void TWXPlayerUser::ReadAvatarData(const std::vector<std::string>& fields) {
    // The player's own data is emptied even when the reply is about another user; otherAvatarData_
    // changes only when the reply names one.
    avatarData_.clear();
    if (NamePair(fields))
        otherAvatarData_ = At(fields, 2);
    else
        avatarData_ = At(fields, 0);
}

void TWXPlayerUser::ReadList(int functionId, const std::vector<std::string>& fields, size_t first,
                             size_t limit) {
    // The subscript creates the list on the first reply and reuses it later, so functions 63 and
    // 103 never mix their entries.
    std::vector<ListEntry>& list = lists_[functionId];
    list.clear();
    for (size_t i = first; i < fields.size(); ++i) {
        // Each field is one entry with its parts separated by "^": "a^b^5" gives the texts "a" and
        // "b" and the number 5.
        const std::vector<std::string> sub = Split(fields[i], '^');
        list.push_back({Cut(At(sub, 0), limit), Cut(At(sub, 1), limit), IntAt(sub, 2)});
    }
}

// The replies whose values are only kept; false for the others.
bool TWXPlayerUser::ReadValues(int functionId, const std::string& payload,
                               const std::vector<std::string>& fields) {
    Values values;
    switch (functionId) {
    case REPLY_SECOND_FIELD:
        values.texts = {Cut(At(fields, 1), kText)};
        break;
    case REPLY_WHOLE:
    case REPLY_WHOLE_B:
    case REPLY_WHOLE_C:
    case REPLY_WHOLE_D:
    case REPLY_WHOLE_E:
        values.texts = {payload};
        break;
    case REPLY_NAMED_TEXT:
        values.texts = {At(fields, NamePair(fields))};
        break;
    case REPLY_NAMED_NUMBERS: {
        // The three numbers share one field, separated by commas, and only the first keeps a
        // fraction: "n|Bob|2.5,3,4" gives 2.5, 3 and 4.
        const std::vector<std::string> numbers = Split(At(fields, NamePair(fields)), ',');
        values.numbers = {std::atof(At(numbers, 0).c_str()), double(IntAt(numbers, 1)),
                          double(IntAt(numbers, 2))};
        break;
    }
    case REPLY_NAMED_NUMBER:
        values.numbers = {double(IntAt(fields, NamePair(fields)))};
        break;
    case REPLY_ODD_FIELDS:
        // Takes the values at the odd positions and ignores the keys: "a|x|b|12345678|c|4" gives
        // the texts "x" and "1234567" and the number 4.
        values.texts = {At(fields, 1), Cut(At(fields, 3), kCodeLimit)};
        values.numbers = {double(IntAt(fields, 5))};
        break;
    case REPLY_OPTIONAL_PAIRS: {
        size_t at = 0;
        // Both places exist from the start, so text 0 always belongs to "d" and text 1 to "t". A
        // reply of "t|hi" gives an empty text 0 and "hi" as text 1.
        values.texts.assign(2, "");
        if (At(fields, at) == "d") {
            values.texts[0] = At(fields, at + 1);
            at += 2;
        }
        if (At(fields, at) == "t") values.texts[1] = At(fields, at + 1);
        break;
    }
    case REPLY_FIRST_NUMBER:
        values.numbers = {double(IntAt(fields, 0))};
        break;
    case REPLY_GAME_PAIRS:
        values.texts = {""};
        values.numbers = {0};
        // The keys may come in either order. A known key skips its value too, an unknown field is
        // passed one at a time, and no key is looked for beyond the fourth field. The defaults
        // above remain for a missing key.
        for (size_t at = 0; at < 4 && at < fields.size();) {
            if (fields[at] == "tgi") {
                values.numbers[0] = IntAt(fields, at + 1);
                at += 2;
            } else if (fields[at] == "cd") {
                values.texts[0] = At(fields, at + 1);
                at += 2;
            } else {
                ++at;
            }
        }
        break;
    default:
        return false;
    }
    // Replaces the whole set, so nothing from an earlier reply to the same function remains.
    values_[functionId] = values;
    return true;
}

int TWXPlayerUser::OnReplySuccess(int functionId) {
    const std::string payload = Rest();
    const std::vector<std::string> fields = Split(payload, '|');
    // The base class is called only after the values are stored, here and at the end, so whatever
    // it triggers can already read them.
    if (ReadValues(functionId, payload, fields)) return TWXPlayerWebComponent::OnReplySuccess(functionId);
    switch (functionId) {
    case REPLY_LIST:
        ReadList(functionId, fields, NamePair(fields), kText);
        break;
    case REPLY_SHORT_LIST:
        ReadList(functionId, fields, 0, kShort);
        break;
    case REPLY_STATE:
        ReadState(fields);
        break;
    case FUNCTION_GET_USER_AVATAR:
        ReadAvatar(fields);
        break;
    case FUNCTION_GET_USER_INFO:
        ReadUserInfo(fields);
        break;
    case FUNCTION_DOWNLOAD_USER_AVATAR:
        ReadAvatarData(fields);
        break;
    case FUNCTION_FEED_A:
        ReadRssReply(feedA_, payload.data(), payload.size());
        break;
    case FUNCTION_FEED_B:
        ReadRssReply(feedB_, payload.data(), payload.size());
        break;
    default:
        break;
    }
    return TWXPlayerWebComponent::OnReplySuccess(functionId);
}

std::string TWXPlayerUser::GetText(int functionId, size_t n) const {
    const auto found = values_.find(functionId);
    // Covers both a function that has had no reply yet and an index past its texts.
    return found == values_.end() || n >= found->second.texts.size() ? "" : found->second.texts[n];
}

double TWXPlayerUser::GetNumber(int functionId, size_t n) const {
    const auto found = values_.find(functionId);
    return found == values_.end() || n >= found->second.numbers.size() ? 0 : found->second.numbers[n];
}

const std::vector<TWXPlayerUser::ListEntry>& TWXPlayerUser::GetList(int functionId) const {
    // A static empty list lets the method return a reference even when there has been no reply.
    // The reference to a real list shows new contents after the next reply to that function.
    static const std::vector<ListEntry> none;
    const auto found = lists_.find(functionId);
    return found == lists_.end() ? none : found->second;
}
