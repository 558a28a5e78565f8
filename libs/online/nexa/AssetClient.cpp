/*
 * Builds the address of an asset, starts one HTTPS request for its hash, data or size, and
 * interprets the answer. The three public request methods share one routine, which records the
 * kind of request that was started. The owner then polls the state until it is done or failed, and
 * each reader checks the recorded kind before it touches the response. A size request uses HEAD,
 * so only headers are fetched.
 */
#include "online/nexa/AssetClient.h"

#include "online/nexa/HttpStatus.h"
#include "online/nexa/LightRequest.h"
#include "twwebtools/TwWebTools.h"
#include "twwebtools/UrlConnection.h"
#include "twwebtools/UrlRequest.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace nexa {

AssetClient::AssetClient(const AssetClientSettings& settings) : settings_(settings) {
    twwt::TwWebTools::GetInstance()->AddRef();
}

AssetClient::~AssetClient() {
    // The connection goes first, while this object's reference still holds the web tools.
    light::Release(connection_);
    twwt::TwWebTools::GetInstance()->Release();
}

bool AssetClient::RequestHash(const char* assetName) {
    return Request(KIND_HASH, assetName, nullptr);
}

bool AssetClient::RequestData(const char* assetName, const char* file) {
    return Request(KIND_DATA, assetName, file);
}

bool AssetClient::RequestSize(const char* assetName) {
    return Request(KIND_SIZE, assetName, nullptr);
}

bool AssetClient::Request(Kind kind, const char* assetName, const char* file) {
    state_ = STATE_IDLE;
    text_.clear();
    if ((!assetName && settings_.assetName.empty()) || !light::IsHostAndPort(settings_.serviceAddress))
        return false;
    // A given name replaces the stored one, so later requests without a name use it too.
    if (assetName) settings_.assetName = assetName;
    std::string url =
        "https://" + settings_.serviceAddress + "/assets/" + settings_.gamePath + "/" + settings_.assetName;
    if (kind == KIND_HASH) url += "/hash";
    const int32_t method = kind == KIND_SIZE ? twwt::UrlRequest::METHOD_HEAD : twwt::UrlRequest::METHOD_GET;
    if (!light::Start(connection_, url, method, file ? file : settings_.downloadFile, settings_.limits))
        return false;
    kind_ = kind;
    return true;
}

void AssetClient::Cancel() {
    if (connection_) connection_->CancelRequest();
}

int32_t AssetClient::GetState() {
    // A final state is kept without polling again until the next request resets it.
    if (state_ == STATE_DONE || state_ == STATE_FAILED) return state_;
    return state_ = light::Poll(connection_);
}

const std::string& AssetClient::GetText() {
    if (CanRead(KIND_HASH) && state_ == STATE_DONE) light::OkBody(connection_, text_);
    return text_;
}

bool AssetClient::GetData(const void*& data, size_t& size) {
    const twwt::UrlResponse* response = connection_ ? connection_->GetUrlResponse() : nullptr;
    return CanRead(KIND_DATA) && response && response->GetData(data, size);
}

uint32_t AssetClient::GetContentLength() {
    const twwt::UrlResponse* response = connection_ ? connection_->GetUrlResponse() : nullptr;
    if (!CanRead(KIND_SIZE) || !response || response->GetResponseCode() != kHttpOk) return 0;
    const char* encoding = response->GetHeaderField("Transfer-Encoding");
    // A chunked answer does not announce its length, so the size is unknown and reported as 0.
    if (encoding && std::strcmp(encoding, "chunked") == 0) return 0;
    const char* length = response->GetHeaderField("Content-Length");
    if (!length || !*length) return 0;
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it, so an older ERANGE would spoil a good
    // length.
    errno = 0;
    // "12ab" stops at the "a" and "4294967296" is one above the 32-bit limit, so both give 0.
    const unsigned long long value = std::strtoull(length, &end, 10);
    // A length that is not a number, or one beyond what a pack size holds, says nothing.
    if (*end != '\0' || errno == ERANGE || *length == '-' || value > std::numeric_limits<uint32_t>::max())
        return 0;
    return uint32_t(value);
}

uint64_t AssetClient::GetReceivedSize() const {
    if (kind_ != KIND_DATA || !connection_) return 0;
    return uint64_t(connection_->GetReceivedSize());
}

} // namespace nexa
