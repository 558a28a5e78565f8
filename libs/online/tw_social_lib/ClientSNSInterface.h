#pragma once

#include "online/tw_social_lib/CSingleton.h"
#include "online/tw_social_lib/SNSWrapperBase.h"

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class TiXmlDocument;

enum SNSInterfaceDeviceEnum : int {
    SNS_DEVICE_WIN32 = 0,
    SNS_DEVICE_IPHONE = 1,
    SNS_DEVICE_ANDROID = 2,
};

// The social-network facade, reached through socialLib::CSingleton<ClientSNSInterface>::getInstance.
// The game queues requests by network and kind; update() hands them one at a time to their network's
// wrapper and reports the head of the queue once it has finished. Refusals are finished requests in
// the error state. Everything runs on the thread of the game's frame; nothing here takes a lock.
class ClientSNSInterface {
public:
    // Wall-clock time as seconds and microseconds.
    struct WallTime {
        int64_t seconds = 0;
        int64_t microseconds = 0;
    };
    using WallClock = std::function<WallTime()>;

    // Reads "snsConfig.xml" and makes one wrapper per network the running device supports.
    ClientSNSInterface();
    ClientSNSInterface(const ClientSNSInterface&) = delete;
    ClientSNSInterface& operator=(const ClientSNSInterface&) = delete;
    // Only tests free the facade; the next one starts with every network uninitialised.
    ~ClientSNSInterface();

    // Sets up a network with its wrapper, replacing any earlier one, and counts it as supported.
    void installWrapper(int network, std::unique_ptr<SNSWrapperBase> wrapper);

    void initSNS(int network);
    bool isSNSSupported(int network) const;
    void setSNSInitialized(int network);
    bool isSNSInitialized(int network) const;
    bool isLoggedIn(int network);

    // True when the head of the queue has finished and can be read.
    bool update();
    void updateWrappers();
    void onResume();
    // The wrapper's answer for the URL; false for a network that is not set up.
    bool handleOpenUrl(int network, const std::string& url);
    static int64_t currentTimeMillis();
    static void setWallClock(WallClock clock);
    void cancelAllRequests();

    // The current request is the first queued request that is not cancelled.
    SNSRequestState* getCurrentRequest();
    bool isCurrentRequest(int network, int requestType);
    bool getCurrentRequestBoolResult();
    std::string retrieveResultString();
    std::vector<std::string> retrieveResultStringList();
    std::map<std::string, std::string> retrieveResultStringMap();
    std::map<std::string, SNSUserData> retrieveResultUserDataMap();
    CDynamicMemoryStream retrieveResultStream();
    bool isObjectLiked(int network, const std::string& objectId);
    // The signed-in Facebook session's token, null without one; valid until the next call.
    const char* getFacebookAccessToken();
    bool removeCurrentRequest();
    // A queued request by its id, cancelled or not: where a platform answer goes. Null once it left.
    SNSRequestState* findRequest(uint64_t requestId);

    bool hasRequest(int network, int requestType) const;
    bool isRequestAllowed(int network, int requestType);
    void addErrorRequest(int network, int requestType, const std::string& message);
    void addRequestByPriority(SNSRequestState* request);

    void sendMessageTo(int network, const std::string& message, const std::vector<std::string>& recipients,
                       const std::string& subject, bool isHtml, int option);
    void logout(int network);
    void login(int network, bool flag);
    void sendGameRequestToFriends(int network, const std::vector<std::string>& friendIds,
                                  const std::string& message);
    void postMessageToWallWithoutDialog(int network, const std::string& message, const std::string& link,
                                        const std::string& title, const std::string& pictureUrl,
                                        const std::string& description, const std::string& actionLabel,
                                        const std::string& gameName);
    void likeObject(int network, const std::string& firstId, const std::string& secondId);
    void like(int network, const std::string& objectId);
    void getPlatformFriends(int network);
    void getAvatar(int network);
    void getName(int network);
    void getUserNames(int network, const std::vector<std::string>& ids);
    void getUserData(int network, const std::vector<std::string>& ids, bool flag);
    void getUid(int network);

    static bool loadSNSConfig();
    // Reads a parsed configuration into the per-device sets: false when TinyXML reported an error.
    static bool readSNSConfig(const TiXmlDocument& document);
    static void parseSNSConfigDevice(const TiXmlDocument& document, SNSInterfaceDeviceEnum device);
    static const std::set<int>& supportedOn(SNSInterfaceDeviceEnum device) { return s_snsPerDevice[device]; }

private:
    using Queue = std::list<SNSRequestState*>;

    SNSWrapperBase* wrapper(int network) const;
    Queue::iterator currentPosition();
    SNSRequestState* newRequest(int network, SNSRequestHandler handler, SNSRequestTypeEnum type,
                                SNSRequestDataTypeEnum dataType);
    void queue(SNSRequestState* request, int priority);
    void start(SNSRequestState& request);
    void erase(Queue::iterator position);

    std::map<int, std::unique_ptr<SNSWrapperBase>> m_snsWrappers;
    std::string m_facebookAccessToken;
    Queue m_snsRequestQueue;

    static inline std::map<int, std::set<int>> s_snsPerDevice;
    static inline int s_device = SNS_DEVICE_IPHONE;
    static inline std::set<int> s_supportedSNS;
    static inline std::map<int, bool> s_snsInitialized;
    static inline WallClock s_wallClock;
};

// The interface every wrapper's answers are filed with.
inline ClientSNSInterface& snsInterface() {
    return *socialLib::CSingleton<ClientSNSInterface>::getInstance();
}
