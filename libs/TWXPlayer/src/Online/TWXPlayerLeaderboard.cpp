/*
 * Sends scores and ranking requests for a leaderboard and turns the '|' separated replies into
 * entries. The send methods build a record and pass it to SendByGet; OnReplySuccess later splits
 * the reply and picks the layout by function id. The names_ flag links the two halves, since it is
 * set with the request and decides how the rankings reply is cut into rows.
 */
#include "TWXPlayer/src/Online/TWXPlayerLeaderboard.h"

#include "TWXPlayer/src/Online/PlayerRecord.h"
#include "TWXPlayer/src/Online/PlayerUtility.h"

namespace {

// A row is rank, name, extra text and score when names were asked for; the plain row lacks the
// extra text.
constexpr size_t kNamedWidth = 4;
constexpr size_t kPlainWidth = 3;
constexpr size_t kUploadRank = 3;

} // namespace

TWXPlayerLeaderboard::TWXPlayerLeaderboard() : TWXPlayerWebComponent(false) {
    InitServer();
    CreateHttp();
}

bool TWXPlayerLeaderboard::sendHighscore(int score, int leaderboard, int t, bool older) {
    PlayerRecord record = Head(older ? FUNCTION_UPLOAD_SCORE : FUNCTION_UPLOAD_SCORE_NEW);
    // A negative leaderboard leaves the field out of the record.
    if (leaderboard >= 0) record.Number("l", leaderboard);
    record.Number("t", t).Number("s", score);
    PlayerUtility::Log("TWXPlayerUser::sendHighscore before String2Blob -> buffer = %s\n",
                       record.Logged().c_str());
    return SendByGet(record, false, true);
}

bool TWXPlayerLeaderboard::sendRankGet(int leaderboard, int x, int p, int t, bool names, bool older) {
    // The reply does not tell its row width, so the choice is kept until ReadRankings needs it.
    names_ = names;
    PlayerRecord record = Head(older ? FUNCTION_GET_RANKINGS : FUNCTION_GET_RANKINGS_NEW);
    record.Number("p", p).Number("t", t).Number("x", x).Number("c", names);
    if (leaderboard >= 0) record.Number("l", leaderboard);
    PlayerUtility::Log("TWXPlayerUser::sendRankGet before String2Blob -> buffer = %s\n",
                       record.Logged().c_str());
    return SendByGet(record, false, true);
}

// Appends count rows of width fields, starting at field first; the score is always the last field
// of a row. A negative count, as a short reply can give, becomes zero. The caller clears entries_
// beforehand.
void TWXPlayerLeaderboard::ReadEntries(const std::vector<std::string>& fields, size_t first, int count,
                                       size_t width, bool extras) {
    count_ = count < 1 ? 0 : count;
    for (int i = 0; i < count_; ++i) {
        const size_t at = first + size_t(i) * width;
        Entry entry;
        entry.rank = IntAt(fields, at);
        entry.name = At(fields, at + 1);
        if (extras) entry.extra = At(fields, at + 2);
        entry.score = IntAt(fields, at + width - 1);
        entries_.push_back(entry);
    }
}

// The player's own head ("y" with its rank, or "n"), then the entries.
void TWXPlayerLeaderboard::ReadRankings(const std::vector<std::string>& fields) {
    const int separators = int(fields.size()) - 1;
    const size_t width = names_ ? kNamedWidth : kPlainWidth;
    const std::string head = At(fields, 0);
    if (head == "n") {
        // With plain rows, a reply of 7 fields has 6 separators and gives 6 / 3 = 2 rows after the
        // head.
        ReadEntries(fields, 1, separators / int(width), width, names_);
        return;
    }
    if (head != "y") return;
    rank_ = IntAt(fields, 1);
    if (rank_ < 0) {
        rank_ = score_ = kNone;
        // With a negative rank the rows start at field 4 in both layouts; the player's extra text
        // is not read.
        ReadEntries(fields, 4, (separators - 3) / int(width), width, names_);
    } else if (names_) {
        // The extra text moves the score to field 4 and the rows to field 5. With 13 fields, (12 -
        // 4) / 4 = 2 rows follow.
        extra_ = At(fields, 3);
        score_ = IntAt(fields, 4);
        ReadEntries(fields, 5, (separators - 4) / int(width), width, true);
    } else {
        score_ = IntAt(fields, 3);
        ReadEntries(fields, 4, (separators - 3) / int(width), width, false);
    }
}

int TWXPlayerLeaderboard::OnReplySuccess(int functionId) {
    const std::vector<std::string> fields = Split(Rest(), '|');
    switch (functionId) {
    case FUNCTION_UPLOAD_SCORE:
    case FUNCTION_UPLOAD_SCORE_NEW:
        rank_ = IntAt(fields, kUploadRank);
        break;
    case FUNCTION_GET_RANKINGS:
    case FUNCTION_GET_RANKINGS_NEW:
    case FUNCTION_GET_RANKINGS_AROUND_PLAYER:
    case FUNCTION_RANKINGS_AROUND:
        // Old results go first, because ReadEntries appends and a reply with an unknown head must
        // leave an empty ranking.
        entries_.clear();
        count_ = 0;
        rank_ = score_ = kNone;
        extra_.clear();
        if (functionId == FUNCTION_GET_RANKINGS || functionId == FUNCTION_GET_RANKINGS_NEW)
            ReadRankings(fields);
        else
            ReadEntries(fields, 0, (int(fields.size()) - 1) / int(kPlainWidth), kPlainWidth, false);
        break;
    default:
        break;
    }
    return TWXPlayerWebComponent::OnReplySuccess(functionId);
}

// Null for an index outside the last reply; the getters turn that into an empty text, -1 for the
// rank or kNone for the score.
const TWXPlayerLeaderboard::Entry* TWXPlayerLeaderboard::EntryAt(int index) const {
    return index >= 0 && index < count_ && size_t(index) < entries_.size() ? &entries_[size_t(index)]
                                                                           : nullptr;
}

std::string TWXPlayerLeaderboard::getRankingName(int index) const {
    const Entry* entry = EntryAt(index);
    return entry ? entry->name : "";
}

std::string TWXPlayerLeaderboard::getRankingExtraText(int index) const {
    const Entry* entry = EntryAt(index);
    return entry ? entry->extra : "";
}

int TWXPlayerLeaderboard::getRankingRank(int index) const {
    const Entry* entry = EntryAt(index);
    return entry ? entry->rank : -1;
}

int TWXPlayerLeaderboard::getRankingScore(int index) const {
    const Entry* entry = EntryAt(index);
    return entry ? entry->score : kNone;
}
