#include "online/nexa/Nexa.h"

#include "online/nexa/LightRequest.h"
#include "online/nexa/ThessilClient.h"

#include <cstdlib>

namespace nexa {
namespace {

constexpr char kStorageAddressSetting[] = "FABLEMOOR_STORAGE_ADDRESS";

Nexa* instance = nullptr;

} // namespace

Nexa::Nexa() : storage_(std::make_unique<ThessilClient>(*this)) {}

Nexa::~Nexa() = default;

Nexa* Nexa::GetInstance() {
    if (!instance) instance = new Nexa();
    return instance;
}

void Nexa::DestroyInstance() {
    if (!instance || instance->useCount_ > 0) return;
    delete instance;
    instance = nullptr;
}

int32_t Nexa::Initialize(const std::string& clientId, bool async, AsyncCallback, void*) {
    if (async) return RESULT_NO_THREAD;
    if (initialized_) return RESULT_OK;
    const char* address = std::getenv(kStorageAddressSetting);
    // Only a plain host and port: the address becomes part of every storage URL.
    if (!address || !light::IsHostAndPort(address)) return RESULT_NO_SERVICE;
    clientId_ = clientId;
    storageAddress_ = address;
    initialized_ = true;
    return RESULT_OK;
}

bool Nexa::IsLoggedIn(int32_t accountType) const {
    if (accountType == ACCOUNT_DEVICE) return true;
    std::lock_guard<std::mutex> hold(mutex_);
    return accessTokens_.count(accountType) != 0;
}

void Nexa::SetAccessToken(int32_t accountType, const std::string& token) {
    std::lock_guard<std::mutex> hold(mutex_);
    accessTokens_[accountType] = token;
}

void Nexa::LogOut(int32_t accountType) {
    std::lock_guard<std::mutex> hold(mutex_);
    accessTokens_.erase(accountType);
}

std::string Nexa::GetAccessToken(int32_t accountType) const {
    std::lock_guard<std::mutex> hold(mutex_);
    const auto found = accessTokens_.find(accountType);
    return found == accessTokens_.end() ? std::string() : found->second;
}

int32_t Nexa::CheckOperationAllowed(int32_t accountType) const {
    if (!initialized_) return RESULT_NOT_INITIALIZED;
    return IsLoggedIn(accountType) ? RESULT_OK : RESULT_NOT_LOGGED_IN;
}

void Nexa::RemoveUse() {
    int32_t count = useCount_;
    while (count > 0 && !useCount_.compare_exchange_weak(count, count - 1)) {
    }
}

TWUID Nexa::GetTWUID() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return twuid_;
}

void Nexa::SetTWUID(const TWUID& twuid) {
    std::lock_guard<std::mutex> hold(mutex_);
    twuid_ = twuid;
}

} // namespace nexa
