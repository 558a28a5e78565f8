// ClientSNSInterface, part: "snsConfig.xml", the networks offered per device kind.
#include "online/tw_social_lib/ClientSNSInterface.h"

#include "TiCPP/ticpp.h"
#include "online/tw_social_lib/src/Facebook/FacebookiOSTWSocialLib.h"
#include "online/tw_social_lib/src/SNSAvailability.h"
#include "online/tw_social_lib/src/Twitter/TwitterSNSWrapper.h"
#include "twf/fs/DataFilePath.h"
#include "twf/fs/Path.h"

#include <cstring>

namespace {

constexpr char kConfigFile[] = "snsConfig.xml";
constexpr char kRootElement[] = "snsconfig";
constexpr char kNetworkElement[] = "sns";
constexpr char kNameAttribute[] = "name";

const char* deviceElement(SNSInterfaceDeviceEnum device) {
    switch (device) {
    case SNS_DEVICE_WIN32:
        return "win32";
    case SNS_DEVICE_IPHONE:
        return "iphone";
    case SNS_DEVICE_ANDROID:
        return "android";
    }
    return "";
}

// Facebook's settings come from the "iphone" element only.
void facebookSettings(const TiXmlElement& entry, SNSInterfaceDeviceEnum device) {
    // An attribute that is absent leaves the earlier Facebook setting in place, unlike Twitter's
    // settings below.
    if (device != SNS_DEVICE_IPHONE) return;
    if (const char* appId = entry.Attribute("appID")) FacebookiOSTWSocialLib::setFacebookAppId(appId);
    if (const char* extension = entry.Attribute("gameExtension"))
        FacebookiOSTWSocialLib::setFacebookGameExtension(extension);
}

// Twitter's come from every element; a missing one is "".
void twitterSettings(const TiXmlElement& entry, SNSInterfaceDeviceEnum) {
    // Attribute() returns null for a missing attribute, and a std::string must not be built from
    // null. As the device kinds are parsed in turn, the last Twitter entry read replaces all three
    // values, even with "".
    const auto text = [&entry](const char* name) {
        const char* value = entry.Attribute(name);
        return std::string(value ? value : "");
    };
    setTwitterApiKey(text("apiKey"));
    setTwitterConsumerKey(text("consumerKey"));
    setTwitterConsumerSecret(text("consumerSecret"));
}

// One row per network name the file may use. The available check decides only whether the network
// is offered; the settings function runs for a matching entry either way.
struct NetworkEntry {
    const char* name;
    int network;
    bool (*available)();                                           // null: always offered
    void (*settings)(const TiXmlElement&, SNSInterfaceDeviceEnum); // null: none
};

// Names compare exactly: another letter case is another (unknown) name.
constexpr NetworkEntry kNetworks[] = {
    {"Test", CLIENT_SNS_TEST, nullptr, nullptr},
    {"Facebook", CLIENT_SNS_FACEBOOK, nullptr, facebookSettings},
    {"GameCenter", CLIENT_SNS_GAME_CENTER, isGameCenterAvailable, nullptr},
    {"TWLive", CLIENT_SNS_TWLIVE, nullptr, nullptr},
    {"Twitter", CLIENT_SNS_TWITTER, nullptr, twitterSettings},
    {"EmailPhonebook", CLIENT_SNS_EMAIL_PHONEBOOK, isEmailPhonebookAvailable, nullptr},
    {"NumberPhonebook", CLIENT_SNS_NUMBER_PHONEBOOK, isNumberPhonebookAvailable, nullptr},
};

} // namespace

bool ClientSNSInterface::loadSNSConfig() {
    char path[twf::kMaxPath];
    GetDataFilePath(kConfigFile, 0, path, sizeof path);
    ticpp::Document document;
    document.LoadFile(path);
    return readSNSConfig(*document.GetTiXml());
}

// Works on an already parsed document, so it needs no file. A document without the root element or
// a device element still counts as success and simply leaves the sets concerned empty.
bool ClientSNSInterface::readSNSConfig(const TiXmlDocument& document) {
    // Cleared before the error check, so a failed load offers no networks instead of keeping those
    // of an earlier one.
    for (SNSInterfaceDeviceEnum device : {SNS_DEVICE_WIN32, SNS_DEVICE_IPHONE, SNS_DEVICE_ANDROID})
        s_snsPerDevice[device].clear();
    if (document.Error()) return false;
    for (SNSInterfaceDeviceEnum device : {SNS_DEVICE_WIN32, SNS_DEVICE_IPHONE, SNS_DEVICE_ANDROID})
        parseSNSConfigDevice(document, device);
    return true;
}

void ClientSNSInterface::parseSNSConfigDevice(const TiXmlDocument& document, SNSInterfaceDeviceEnum device) {
    const TiXmlElement* root = document.FirstChildElement(kRootElement);
    const TiXmlElement* kind = root ? root->FirstChildElement(deviceElement(device)) : nullptr;
    if (!kind) return;
    // From the first "sns" element on, every following element counts, whatever its name.
    for (const TiXmlElement* entry = kind->FirstChildElement(kNetworkElement); entry;
         entry = entry->NextSiblingElement()) {
        const char* name = entry->Attribute(kNameAttribute);
        // An entry without a name is skipped, since strcmp below needs a real string.
        if (!name) continue;
        for (const NetworkEntry& network : kNetworks) {
            if (std::strcmp(name, network.name) != 0) continue;
            // The check asks about the device the program runs on, not the kind being parsed: a
            // "GameCenter" entry under "android" is also added only if isGameCenterAvailable()
            // returns true here.
            if (!network.available || network.available()) s_snsPerDevice[device].insert(network.network);
            if (network.settings) network.settings(*entry, device);
        }
    }
}
