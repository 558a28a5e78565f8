// ClientSNSInterface, part: "snsConfig.xml", the networks offered per device kind.
#include "online/tw_social_lib/ClientSNSInterface.h"

#include "TiCPP/ticpp.h"
#include "online/tw_social_lib/src/SNSAvailability.h"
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

struct NetworkEntry {
    const char* name;
    int network;
    bool (*available)(); // null: always offered
};

// Names compare exactly: another letter case is another (unknown) name.
constexpr NetworkEntry kNetworks[] = {
    {"Test", CLIENT_SNS_TEST, nullptr},
    {"Facebook", CLIENT_SNS_FACEBOOK, nullptr},
    {"GameCenter", CLIENT_SNS_GAME_CENTER, isGameCenterAvailable},
    {"TWLive", CLIENT_SNS_TWLIVE, nullptr},
    {"Twitter", CLIENT_SNS_TWITTER, nullptr},
    {"EmailPhonebook", CLIENT_SNS_EMAIL_PHONEBOOK, isEmailPhonebookAvailable},
    {"NumberPhonebook", CLIENT_SNS_NUMBER_PHONEBOOK, isNumberPhonebookAvailable},
};

} // namespace

bool ClientSNSInterface::loadSNSConfig() {
    char path[twf::kMaxPath];
    GetDataFilePath(kConfigFile, 0, path, sizeof path);
    ticpp::Document document;
    document.LoadFile(path);
    return readSNSConfig(*document.GetTiXml());
}

bool ClientSNSInterface::readSNSConfig(const TiXmlDocument& document) {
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
        if (!name) continue;
        for (const NetworkEntry& network : kNetworks)
            if (std::strcmp(name, network.name) == 0 && (!network.available || network.available()))
                s_snsPerDevice[device].insert(network.network);
    }
}
