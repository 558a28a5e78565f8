#include "game/social/SocialConnection.h"

#include <utility>

SocialConnection& SocialConnection::GetInstance() {
    static SocialConnection instance;
    return instance;
}

bool SocialConnection::Login(uint32_t providers, int32_t kind, LoginDone done) {
    if (!service_ || pendingLogin_) return false;
    pendingLogin_ = std::move(done);
    if (service_->StartLogin(providers, kind)) return true;
    pendingLogin_ = nullptr;
    return false;
}

void SocialConnection::Logout(uint32_t providers) {
    if (service_) service_->Logout(providers);
}

void SocialConnection::FinishLogin(bool success, uint32_t loggedIn) {
    Post([this, success, loggedIn] {
        LoginDone done = std::move(pendingLogin_);
        pendingLogin_ = nullptr;
        if (done) done(success, loggedIn);
    });
}

void SocialConnection::Post(std::function<void()> command) {
    std::lock_guard<std::mutex> lock(mutex_);
    commands_.push_back(std::move(command));
}

void SocialConnection::Update() {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        due.swap(commands_);
    }
    for (const std::function<void()>& command : due)
        command();
}

void SocialConnection::RequestConnectionMenu() {
    Post([this] {
        if (connectionMenuOpener_) connectionMenuOpener_();
    });
}
