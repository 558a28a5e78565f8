#pragma once

#include <string>

class TWXPlayerObserver;

// The common part of the player client's request components: observer, game id and user id.
class TWXPlayerComponent {
public:
    virtual ~TWXPlayerComponent() = default;
    virtual void Update() = 0;

    void SetObserver(TWXPlayerObserver* observer) { observer_ = observer; }
    void SetGameId(int gameId) { gameId_ = gameId; }
    int GetGameId() const { return gameId_; }
    // Null until a user is set.
    const char* GetUser() const { return hasUser_ ? user_.c_str() : nullptr; }
    void SetUser(const char* user) {
        hasUser_ = user != nullptr;
        user_ = user ? user : "";
    }

protected:
    TWXPlayerObserver* observer_ = nullptr;
    int gameId_ = 0;
    std::string user_;
    bool hasUser_ = false;
};
