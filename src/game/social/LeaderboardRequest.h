#pragma once

#include <cstdint>
#include <functional>
#include <string>

// One friend's entry on the hearts leaderboard.
struct LeaderboardEntry {
    std::string key; // the friend key ("provider:uid")
    int32_t score = 0;
    int32_t level = 0; // the level value, one less than the level shown
};

// The one running update or read of a hearts entry on the online leaderboard. The service that carries
// it answers on the frame's thread through Answer and Fail; without a service nothing can start.
class LeaderboardRequest {
public:
    using EntryCallback = std::function<void(LeaderboardEntry&)>;
    using Callback = std::function<void(const LeaderboardEntry&)>;

    // The online side: each call starts one operation of the key's entry, false when it cannot.
    class Service {
    public:
        virtual ~Service() = default;
        virtual bool StartUpdate(const std::string& key) = 0;
        virtual bool StartRead(const std::string& key) = 0;
    };
    // Null (the default) leaves the game offline.
    static void SetService(Service* service);

    // False, with nothing started and no callback, while another request runs. Otherwise true: the
    // update and/or read is started, and when neither could start the failure callback runs at once.
    static bool Start(const std::string& key, bool update, bool read, EntryCallback onEntry,
                      Callback onSuccess, Callback onFailure);
    static bool IsRunning();

    // The service's answers. The entry (its key is the request's) goes through the entry callback,
    // then the success callback; a failure calls the failure callback with the request's key. Either
    // ends the request; without one running they do nothing.
    static void Answer(const LeaderboardEntry& entry);
    static void Fail();
};
