#pragma once

#include "online/twlive/TWLiveManager/PlayerConfig.h"
#include "online/twlive/TWLiveManager/TWXPlayerHttp.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace twlive {

// Hears the outcome of every request of the player client.
template <class Twin> class BasicPlayerObserver {
public:
    virtual ~BasicPlayerObserver() = default;
    virtual void OnNetworkError() = 0;
    virtual void OnRequestTimeout(int32_t functionId) = 0;
    virtual void OnRequestSuccess(int32_t functionId, const char* payload, int32_t length) = 0;
    virtual void OnRequestFailure(int32_t functionId, int32_t errorCode) = 0;
};

using TWXPlayerObserver = BasicPlayerObserver<PhoneTwin>;
using TWXPlayerObserverIPad = BasicPlayerObserver<PadTwin>;

// The observer, the game id and the user key that every record carries.
template <class Twin> class BasicPlayerComponent {
public:
    virtual ~BasicPlayerComponent() = default;
    virtual void Update() = 0;

    void setObserver(BasicPlayerObserver<Twin>* observer) { observer_ = observer; }
    int32_t getGameId() const { return gameId_; }
    void setUserKey(const char* key) { userKey_ = key ? std::optional<std::string>(key) : std::nullopt; }

protected:
    BasicPlayerObserver<Twin>* observer_ = nullptr;
    int32_t gameId_ = 0;
    std::optional<std::string> userKey_;
};

// One request at a time to the player-services server of "oconf.bar": records go out encoded as the
// form field "b", replies come back as "|"-separated tokens and are routed to the observer.
template <class Twin> class BasicPlayerWebComponent : public BasicPlayerComponent<Twin> {
public:
    static constexpr int64_t kTimeoutMs = 18001;
    static constexpr int32_t kBadArguments = -100;
    static constexpr int32_t kGroupOffset = 500; // function ids of "g" replies

    // Reads "oconf.bar" from the resource folder and makes the HTTP object for its server.
    BasicPlayerWebComponent();
    ~BasicPlayerWebComponent() override;

    void Update() override;
    // 1 when the request went out; a GET record too long for one request line is refused with
    // OnRequestFailure (function id, -100) and gives 0.
    virtual int SendByGet(std::string record);
    virtual int SendByPost(const std::string& record);
    virtual void Cancel();
    virtual int OnUpdateParse();
    virtual int OnReplySuccess(int32_t functionId);
    virtual int OnReplyError(int32_t functionId);

    bool isPending() const { return pending_; }
    int32_t functionId() const { return functionId_; }
    const PlayerConfig& config() const { return config_; }
    BasicPlayerHttp<Twin>& http() { return *http_; }

protected:
    // The text from the cursor to the next "|" (or the end), cut to the limit; the cursor moves past it.
    std::string GetNextToken(size_t limit);
    // The reply from the cursor on.
    std::string RestOfReply() const;
    void Refuse(int32_t functionId);

private:
    void LoadConfig();

    PlayerConfig config_;
    bool configured_ = false;
    std::unique_ptr<BasicPlayerHttp<Twin>> http_;
    size_t cursor_ = 0;
    bool pending_ = false;
    int64_t sendTime_ = 0;
    int32_t functionId_ = -1;
};

using TWXPlayerComponent = BasicPlayerComponent<PhoneTwin>;
using TWXPlayerComponentIPad = BasicPlayerComponent<PadTwin>;
using TWXPlayerWebComponent = BasicPlayerWebComponent<PhoneTwin>;
using TWXPlayerWebComponentIPad = BasicPlayerWebComponent<PadTwin>;

} // namespace twlive
