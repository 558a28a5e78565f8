#pragma once

#include "TWXPlayer/src/Online/TWXPlayerWebComponent.h"

#include <string>
#include <vector>

// Score uploads and rankings, over plain HTTP.
class TWXPlayerLeaderboard : public TWXPlayerWebComponent {
public:
    enum Function {
        FUNCTION_UPLOAD_SCORE = 0,
        FUNCTION_GET_RANKINGS = 12,
        FUNCTION_GET_RANKINGS_AROUND_PLAYER = 13,
        FUNCTION_UPLOAD_SCORE_NEW = 110,
        FUNCTION_GET_RANKINGS_NEW = 111,
        FUNCTION_RANKINGS_AROUND = 112
    };
    static constexpr int kNone = -666666;

    TWXPlayerLeaderboard();

    // A leaderboard below 0 is left out of the record.
    bool sendHighscore(int score, int leaderboard, int t, bool older);
    bool sendRankGet(int leaderboard, int x, int p, int t, bool names, bool older);

    int getCurrentPlayerRank() const { return rank_; }
    int getCurrentPlayerScore() const { return score_; }
    const std::string& getCurrentPlayerExtraText() const { return extra_; }
    // -1 before any list.
    int getRankingCount() const { return count_ == kNone ? -1 : count_; }
    std::string getRankingName(int index) const;
    std::string getRankingExtraText(int index) const;
    int getRankingRank(int index) const;
    int getRankingScore(int index) const;

protected:
    int OnReplySuccess(int functionId) override;

private:
    struct Entry {
        int rank = -1;
        std::string name, extra;
        int score = kNone;
    };
    void ReadRankings(const std::vector<std::string>& fields);
    void ReadEntries(const std::vector<std::string>& fields, size_t first, int count, size_t width,
                     bool extras);
    const Entry* EntryAt(int index) const;

    int rank_ = kNone;
    int score_ = kNone;
    std::string extra_;
    bool names_ = false;
    int count_ = kNone;
    std::vector<Entry> entries_;
};
