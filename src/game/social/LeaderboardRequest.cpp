/*
 * Holds at most one leaderboard request in file-level state and routes its outcome to the
 * callbacks given to Start. Start records the request, then asks the service; Answer or Fail later
 * takes it out and calls back. Without a service, Start fails the request at once.
 */
#include "game/social/LeaderboardRequest.h"

#include <utility>

namespace {

struct Running {
    bool active = false;
    std::string key;
    LeaderboardRequest::EntryCallback onEntry;
    LeaderboardRequest::Callback onSuccess;
    LeaderboardRequest::Callback onFailure;
};

LeaderboardRequest::Service* service = nullptr;
Running running;

// Ends the request before its callback runs, so that the callback may start the next one.
Running finish() {
    Running ended = std::move(running);
    // The move only copies the active flag, so this reset is what ends the request.
    running = Running();
    return ended;
}

} // namespace

void LeaderboardRequest::SetService(Service* newService) {
    service = newService;
}

bool LeaderboardRequest::Start(const std::string& key, bool update, bool read, EntryCallback onEntry,
                               Callback onSuccess, Callback onFailure) {
    if (running.active) return false;
    running = Running{true, key, std::move(onEntry), std::move(onSuccess), std::move(onFailure)};
    bool started = false;
    if (service && update) started = service->StartUpdate(key);
    // StartRead stands left of the || so that it is called even when the update has started.
    if (service && read) started = service->StartRead(key) || started;
    if (!started) Fail();
    return true;
}

bool LeaderboardRequest::IsRunning() {
    return running.active;
}

void LeaderboardRequest::Answer(const LeaderboardEntry& entry) {
    if (!running.active) return;
    Running ended = finish();
    LeaderboardEntry answered = entry;
    answered.key = ended.key;
    if (ended.onEntry) ended.onEntry(answered);
    if (ended.onSuccess) ended.onSuccess(answered);
}

void LeaderboardRequest::Fail() {
    if (!running.active) return;
    Running ended = finish();
    if (ended.onFailure) ended.onFailure(LeaderboardEntry{ended.key, 0, 0});
}
