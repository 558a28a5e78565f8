/*
 * Requests go straight to the service, and their callbacks wait in members. The Finish methods
 * only queue a command, and Update later runs it on the frame's thread, where it takes the waiting
 * callback. The mutex covers the command queue alone, so the pending callbacks must be touched on
 * the frame's thread only.
 */
#include "game/social/SocialConnection.h"

#include <utility>

namespace {

// The answers of the stories and the follow checks come in the order they were asked.
void answerOldest(std::deque<std::function<void(bool)>>& pending, bool outcome) {
    if (pending.empty()) return;
    std::function<void(bool)> done = std::move(pending.front());
    // Taken off before the call, so a callback that asks again adds its request behind the others.
    pending.pop_front();
    if (done) done(outcome);
}

} // namespace

SocialConnection::~SocialConnection() {
    std::lock_guard<std::mutex> lock(mutex_);
    commands_.clear();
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
        // Emptied before the callback runs, so that the callback can itself start a new log-in.
        LoginDone done = std::move(pendingLogin_);
        pendingLogin_ = nullptr;
        if (done) done(success, loggedIn);
    });
}

void SocialConnection::SetService(Service* service) {
    service_ = service;
    pendingLogin_ = nullptr;
    pendingPosts_.clear();
    pendingFollows_.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    commands_.clear();
}

bool SocialConnection::PostStory(uint32_t provider, int32_t kind, const std::string& text, PostDone done) {
    if (!service_ || !service_->StartStory(provider, kind, text)) return false;
    // Added only after a successful start, since answers carry no identifier and are matched by
    // position: a refused story left here would receive the next one's answer.
    pendingPosts_.push_back(std::move(done));
    return true;
}

void SocialConnection::FinishStory(bool success) {
    Post([this, success] { answerOldest(pendingPosts_, success); });
}

bool SocialConnection::CheckFollow(uint32_t provider, const std::string& user, FollowDone done) {
    if (!service_ || !service_->StartFollowCheck(provider, user)) return false;
    pendingFollows_.push_back(std::move(done));
    return true;
}

void SocialConnection::FinishFollowCheck(bool follows) {
    Post([this, follows] { answerOldest(pendingFollows_, follows); });
}

void SocialConnection::Post(std::function<void()> command) {
    std::lock_guard<std::mutex> lock(mutex_);
    commands_.push_back(std::move(command));
}

void SocialConnection::Update() {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapped out so that commands run without the lock: one that calls Post does not
        // deadlock, and its command waits for the next Update.
        due.swap(commands_);
    }
    for (const std::function<void()>& command : due)
        command();
}

void SocialConnection::RequestConnectionMenu() {
    Post([this] {
        // The opener is read when the command runs, so one set after the request still counts.
        if (connectionMenuOpener_) connectionMenuOpener_();
    });
}
