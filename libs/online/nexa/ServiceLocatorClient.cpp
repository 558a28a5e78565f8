#include "online/nexa/ServiceLocatorClient.h"

#include "online/nexa/ConfigAddress.h"
#include "online/nexa/LightRequest.h"
#include "twwebtools/TwWebTools.h"
#include "twwebtools/UrlRequest.h"

#include <cstdlib>

namespace nexa {
namespace {

// Every service address is reached over verified TLS: the answers below decide which hosts are used.
constexpr char kLocatorScheme[] = "https://";

std::string setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

ServiceLocatorSettings::ServiceLocatorSettings(std::string clientName, bool beta)
    : beta(beta),
      locatorAddress(setting(beta ? "FABLEMOOR_LOCATOR_BETA_ADDRESS" : "FABLEMOOR_LOCATOR_ADDRESS")),
      clientName(std::move(clientName)) {}

ServiceLocatorClient::ServiceLocatorClient(const ServiceLocatorSettings& settings) : settings_(settings) {
    config_.clientId = settings.clientId;
    config_.address = ConfigAddress();
    twwt::TwWebTools::GetInstance()->AddRef(); // one for the client, one for its configuration request
    twwt::TwWebTools::GetInstance()->AddRef();
}

ServiceLocatorClient::~ServiceLocatorClient() {
    light::Release(connection_);
    light::Release(config_.connection);
    twwt::TwWebTools::GetInstance()->Release();
    twwt::TwWebTools::GetInstance()->Release();
}

bool ServiceLocatorClient::Locate(const char* serviceName) {
    if (!serviceName) {
        if (settings_.clientName.empty()) return false;
        serviceName_ = settings_.clientName;
    } else {
        serviceName_ = serviceName;
    }
    result_.clear();
    return locatorAddress_.empty() ? StartConfig() : StartLocate();
}

bool ServiceLocatorClient::StartConfig() {
    if (!light::IsHostAndPort(config_.address)) return false;
    return light::Start(config_.connection, kLocatorScheme + config_.address + "/config/" + config_.clientId,
                        twwt::UrlRequest::METHOD_GET, "", settings_.limits);
}

bool ServiceLocatorClient::StartLocate() {
    if (!light::IsHostAndPort(locatorAddress_)) return false;
    return light::Start(connection_, kLocatorScheme + locatorAddress_ + "/locate/" + serviceName_,
                        twwt::UrlRequest::METHOD_GET, "", settings_.limits);
}

std::string ServiceLocatorClient::ReadLocatorAddress() {
    const light::Progress progress = light::Poll(config_.connection);
    if (progress == light::PROGRESS_NONE) return config_.answer;
    std::string body;
    if (progress != light::PROGRESS_DONE || !light::OkBody(config_.connection, body)) return std::string();
    Json::Value root;
    if (ReadConfigurationAnswer(body, root) && root["vessary"].isString())
        config_.answer = LocatorHostOf(root["vessary"].asString());
    light::Release(config_.connection);
    return config_.answer;
}

int32_t ServiceLocatorClient::Update() {
    if (state_ == STATE_DONE || state_ == STATE_FAILED) return state_;
    if (!connection_ && locatorAddress_.empty()) {
        const light::Progress config = light::Poll(config_.connection);
        if (config == light::PROGRESS_RUNNING) return state_ = STATE_RUNNING;
        if (config == light::PROGRESS_FAILED) return state_ = STATE_FAILED;
        locatorAddress_ = ReadLocatorAddress();
        if (serviceName_.empty() || !result_.empty()) return state_ = STATE_IDLE;
        return state_ = StartLocate() ? STATE_RUNNING : STATE_FAILED;
    }
    if (!connection_) return state_ = STATE_IDLE;
    switch (light::Poll(connection_)) {
    case light::PROGRESS_RUNNING:
        return state_ = STATE_RUNNING;
    case light::PROGRESS_DONE:
        return state_ = STATE_DONE;
    default:
        return state_ = STATE_FAILED;
    }
}

const char* ServiceLocatorClient::GetResult() {
    Update();
    if (state_ == STATE_IDLE) return result_.c_str();
    if (state_ != STATE_DONE) return nullptr;
    std::string body;
    if (light::OkBody(connection_, body)) {
        if (!light::IsHostAndPort(body)) {
            state_ = STATE_FAILED; // an answer that is not an address is not used
            return nullptr;
        }
        result_ = body;
        light::Release(connection_);
        state_ = STATE_IDLE;
    }
    return result_.c_str();
}

} // namespace nexa
