#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// The log-ins on the social providers and the queue by which their answers, which may arrive on other
// threads, reach the menus on the frame's thread. The Game holds it shared: a platform answer's callback
// holds it too, so an answer that comes after the Game went lands in a queue that nobody runs.
class SocialConnection {
public:
    SocialConnection() = default;
    // Takes the queue's lock: an answer a platform thread posted just before the end is then ordered
    // before the queue goes.
    ~SocialConnection();

    // Called on the frame's thread with the outcome and the providers now logged in.
    using LoginDone = std::function<void(bool success, uint32_t loggedIn)>;

    // The platform side: starts a log-in of the providers for the kind, false when it cannot; it
    // answers through FinishLogin.
    class Service {
    public:
        virtual ~Service() = default;
        virtual bool StartLogin(uint32_t providers, int32_t kind) = 0;
        virtual void Logout(uint32_t providers) = 0;
        // Posts a story on one provider; it answers through FinishStory. None can by default.
        virtual bool StartStory(uint32_t provider, int32_t kind, const std::string& text) {
            (void)provider;
            (void)kind;
            (void)text;
            return false;
        }
        // Opens the maker's page on the provider to like or follow it; none can by default.
        virtual bool OpenMakerPage(uint32_t provider) {
            (void)provider;
            return false;
        }
        // Asks whether the user follows the maker's page; it answers through FinishFollowCheck.
        virtual bool StartFollowCheck(uint32_t provider, const std::string& user) {
            (void)provider;
            (void)user;
            return false;
        }
    };
    // Null (the default): no log-in can start. The log-in, posts and checks of the service before are
    // forgotten with their queued answers: the new one will answer none of them.
    void SetService(Service* service);
    Service* GetService() const { return service_; }

    // False, and the callback never runs, when no log-in could start or one is running.
    bool Login(uint32_t providers, int32_t kind, LoginDone done);
    bool IsLoginRunning() const { return static_cast<bool>(pendingLogin_); }
    void Logout(uint32_t providers);
    // The service's answer, from any thread; the log-in's callback runs in the next Update.
    void FinishLogin(bool success, uint32_t loggedIn);

    // Posts a story on the provider; the callback gets the outcome in the next Update. False, and the
    // callback never runs, when the post could not start.
    using PostDone = std::function<void(bool success)>;
    bool PostStory(uint32_t provider, int32_t kind, const std::string& text, PostDone done);
    // The service's answer to the oldest story still running, from any thread.
    void FinishStory(bool success);

    bool OpenMakerPage(uint32_t provider) { return service_ && service_->OpenMakerPage(provider); }
    // Asks whether the user follows the maker's page on the provider; the callback gets the answer in
    // the next Update. False, and the callback never runs, when the check could not start.
    using FollowDone = std::function<void(bool follows)>;
    bool CheckFollow(uint32_t provider, const std::string& user, FollowDone done);
    // The service's answer to the oldest check still running, from any thread.
    void FinishFollowCheck(bool follows);

    // Queues a command for the frame's thread; safe on any thread.
    void Post(std::function<void()> command);
    // Frame thread: runs the queued commands in order.
    void Update();

    // Queues the opening of the connection menu after its log-in check.
    void RequestConnectionMenu();
    void SetConnectionMenuOpener(std::function<void()> opener) { connectionMenuOpener_ = std::move(opener); }

private:
    Service* service_ = nullptr;
    LoginDone pendingLogin_;
    std::deque<PostDone> pendingPosts_;
    std::deque<FollowDone> pendingFollows_;
    std::function<void()> connectionMenuOpener_;
    std::mutex mutex_;
    std::vector<std::function<void()>> commands_;
};
