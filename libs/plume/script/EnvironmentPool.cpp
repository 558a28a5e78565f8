/*
 * Recycles script environments: acquire hands out the most recently returned one or builds a new
 * one, and PooledEnvironment ties each loan to a scope.
 */
#include "plume/script/EnvironmentPool.h"

#include "plume/player/Player.h"
#include "plume/script/ASEnvironment.h"

namespace plume {

EnvironmentPool::~EnvironmentPool() {
    // Only idle environments are deleted here; one on loan is not in the list and belongs to its
    // borrower.
    for (ASEnvironment* env : idle_)
        delete env;
}

ASEnvironment* EnvironmentPool::acquire() {
    if (idle_.empty()) return new ASEnvironment(player_);
    ASEnvironment* env = idle_.back();
    idle_.pop_back();
    return env;
}

void EnvironmentPool::release(ASEnvironment* env) {
    env->reset();
    idle_.push_back(env);
}

PooledEnvironment::PooledEnvironment(Player* player)
    : env_(player ? player->environments().acquire() : new ASEnvironment(nullptr)) {}

PooledEnvironment::~PooledEnvironment() {
    // The environment's own weak reference says whether its player is still there.
    if (Player* player = env_->getPlayer())
        player->environments().release(env_);
    else
        delete env_;
}

} // namespace plume
