#pragma once

#include "online/tw_social_lib/CMemoryStream.h"

#include <map>
#include <string>

// One user as a network describes it: named fields ("id", "name", "picture", ...) and the raw bytes of
// the user's picture, empty when there is none.
class SNSUserData {
public:
    using Fields = std::map<std::string, std::string>;

    SNSUserData() = default;
    SNSUserData(const Fields& fields, const CDynamicMemoryStream& picture)
        : m_fields(fields), m_picture(picture) {}

    Fields m_fields;
    CDynamicMemoryStream m_picture;
};

// One row of a leaderboard.
class SNSLeaderboardData {
public:
    SNSLeaderboardData(int rank, const std::string& uid, const std::string& name, int score,
                       const std::string& extra)
        : m_rank(rank), m_uid(uid), m_name(name), m_score(score), m_extra(extra) {}

    int m_rank;
    std::string m_uid;
    std::string m_name;
    int m_score;
    std::string m_extra;
};
