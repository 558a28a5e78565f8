/*
 * Answers player, friend and authentication queries from a script held in one shared,
 * mutex-guarded State. Each asynchronous query builds a completion and hands it to complete, which
 * either runs it on a worker thread or, when the script says so, queues it for
 * deliverGameKitCompletions. The lock is not held while a completion runs, since completions and
 * their handlers may call back into these functions.
 */
#include "platform/gamekit/GameKit.h"

#include <deque>
#include <mutex>
#include <thread>

namespace platform {
namespace {

struct State {
    std::mutex lock;
    GameKitScript script;
    bool authenticated = false;
    // Oldest first; delivery takes from the front.
    std::deque<std::function<void()>> held;
};

State& gameKitState() {
    static State* shared = new State; // completions may still run while statics go away
    return *shared;
}

// A completion runs on a thread of its own, never on the caller's.
void runOnWorker(const std::function<void()>& completion) {
    std::thread worker(completion);
    // The caller blocks until the completion has finished, so a handler must not wait for anything
    // the calling thread still has to do or release.
    worker.join();
}

// The hold setting is read when the completion is handed over. Those already queued stay queued if
// a later script stops holding.
void complete(std::function<void()> completion) {
    State& shared = gameKitState();
    {
        std::lock_guard<std::mutex> hold(shared.lock);
        if (shared.script.holdCompletions) {
            shared.held.push_back(std::move(completion));
            return;
        }
    }
    runOnWorker(completion);
}

// Returns a copy, so callers can read it at leisure and call complete, which takes the same
// non-recursive mutex, without holding the lock.
GameKitScript currentScript() {
    std::lock_guard<std::mutex> hold(gameKitState().lock);
    return gameKitState().script;
}

} // namespace

GameKitLocalPlayer& GameKitLocalPlayer::localPlayer() {
    static GameKitLocalPlayer player;
    return player;
}

bool GameKitLocalPlayer::isAuthenticated() const {
    std::lock_guard<std::mutex> hold(gameKitState().lock);
    return gameKitState().authenticated;
}

std::string GameKitLocalPlayer::playerID() const {
    return currentScript().local.playerID;
}

std::string GameKitLocalPlayer::alias() const {
    return currentScript().local.alias;
}

void GameKitLocalPlayer::authenticateWithCompletionHandler(GameKitAuthenticationHandler handler) {
    complete([handler] {
        std::optional<GameKitError> error;
        {
            std::lock_guard<std::mutex> hold(gameKitState().lock);
            // Read when the completion runs, not when it was requested: a script changed in
            // between decides a held authentication. Until then isAuthenticated keeps its old
            // answer. The flag is updated even when there is no handler.
            gameKitState().authenticated = gameKitState().script.authenticates;
            error = gameKitState().script.authenticationError;
        }
        // Outside the locked block, so the handler can call isAuthenticated without deadlock.
        if (handler) handler(error);
    });
}

void GameKitLocalPlayer::loadFriendsWithCompletionHandler(GameKitFriendsHandler handler) {
    const GameKitScript script = currentScript();
    std::optional<std::vector<std::string>> friends;
    // The answer is fixed at request time, unlike authentication. Without arrival the handler gets
    // no value, which differs from an empty list.
    if (script.friendsArrive) friends = script.friendIds;
    complete([handler, friends, error = script.friendsError] {
        if (handler) handler(friends, error);
    });
}

void loadPlayersForIdentifiers(const std::vector<std::string>& ids, GameKitPlayersHandler handler) {
    const GameKitScript script = currentScript();
    std::optional<std::vector<GameKitPlayer>> players;
    if (script.playersArrive) {
        players.emplace();
        // Results follow the order of the ids, and unknown ids are skipped: asking for b, x, a
        // with players a and b known gives b, a. An id asked twice appears twice.
        for (const std::string& id : ids)
            for (const GameKitPlayer& known : script.players)
                if (known.playerID == id) players->push_back(known);
    }
    complete([handler, players, error = script.playersError] {
        if (handler) handler(players, error);
    });
}

bool isGameKitPresent() {
    return currentScript().present;
}

// Replaces only the script; the authenticated flag and the queued completions remain.
void scriptGameKit(const GameKitScript& script) {
    std::lock_guard<std::mutex> hold(gameKitState().lock);
    gameKitState().script = script;
}

void resetGameKit() {
    std::lock_guard<std::mutex> hold(gameKitState().lock);
    gameKitState().script = GameKitScript{};
    gameKitState().authenticated = false;
    // Queued completions are dropped without running, so their handlers are never called.
    gameKitState().held.clear();
}

size_t heldGameKitCompletions() {
    std::lock_guard<std::mutex> hold(gameKitState().lock);
    return gameKitState().held.size();
}

// Runs up to count completions, one at a time, and returns how many ran: with two held and none
// added, a count of 5 returns 2.
size_t deliverGameKitCompletions(size_t count) {
    size_t delivered = 0;
    while (delivered < count) {
        std::function<void()> completion;
        {
            std::lock_guard<std::mutex> hold(gameKitState().lock);
            if (gameKitState().held.empty()) break;
            completion = std::move(gameKitState().held.front());
            // Removed before it runs and with the lock released afterwards, so a completion may
            // queue another, which this same loop can still deliver.
            gameKitState().held.pop_front();
        }
        runOnWorker(completion);
        ++delivered;
    }
    return delivered;
}

} // namespace platform
