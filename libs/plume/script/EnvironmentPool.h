#pragma once

#include "plume/base/Array.h"

namespace plume {

class ASEnvironment;
class Player;

// Environments a Player lends to script calls, so that a call does not build and tear one down.
// An environment comes back empty: as a fresh one would be.
class EnvironmentPool {
public:
    explicit EnvironmentPool(Player* player) : player_(player) {}
    EnvironmentPool(const EnvironmentPool&) = delete;
    EnvironmentPool& operator=(const EnvironmentPool&) = delete;
    ~EnvironmentPool();

    ASEnvironment* acquire();
    void release(ASEnvironment* env);

private:
    Player* player_;
    array<ASEnvironment*> idle_;
};

// An environment borrowed from the player's pool for one scope; without a player, one of its own.
// A script may end the player during the call: the environment then goes with the scope.
class PooledEnvironment {
public:
    explicit PooledEnvironment(Player* player);
    PooledEnvironment(const PooledEnvironment&) = delete;
    PooledEnvironment& operator=(const PooledEnvironment&) = delete;
    ~PooledEnvironment();

    ASEnvironment& get() { return *env_; }

private:
    ASEnvironment* env_;
};

} // namespace plume
