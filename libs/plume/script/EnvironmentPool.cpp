#include "plume/script/EnvironmentPool.h"

#include "plume/player/Player.h"
#include "plume/script/ASEnvironment.h"

namespace plume {

EnvironmentPool::~EnvironmentPool() {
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
    : pool_(player ? &player->environments() : nullptr),
      env_(pool_ ? pool_->acquire() : new ASEnvironment(nullptr)) {}

PooledEnvironment::~PooledEnvironment() {
    if (pool_)
        pool_->release(env_);
    else
        delete env_;
}

} // namespace plume
