#pragma once

#include "online/nexa/TransferLimits.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace twwt {
class UrlConnection;
}

namespace nexa {

// gamePath is the path segment after "/assets/"; serviceAddress the asset service's "host:port";
// an empty download file keeps a data answer in memory.
struct AssetClientSettings {
    std::string gamePath;
    std::string serviceAddress;
    std::string assetName;
    std::string downloadFile;
    TransferLimits limits;
};

// Fetches the hash, the size or the data of one asset over HTTPS, one request at a time, polled by
// its owner. Addresses: "https://" + service address + "/assets/" + game path + "/" + asset name,
// with "/hash" for the hash.
class AssetClient {
public:
    enum State : int32_t { STATE_IDLE = 0, STATE_RUNNING = 1, STATE_DONE = 2, STATE_FAILED = 3 };
    enum Kind : int32_t { KIND_NONE = 0, KIND_HASH = 1, KIND_DATA = 2, KIND_SIZE = 3 };

    explicit AssetClient(const AssetClientSettings& settings);
    ~AssetClient();
    AssetClient(const AssetClient&) = delete;
    AssetClient& operator=(const AssetClient&) = delete;

    // Null names take the stored asset name; a null file the settings' download file. False when the
    // previous request still runs, a needed name or address is missing, or nothing could start.
    bool RequestHash(const char* assetName = nullptr);
    bool RequestData(const char* assetName = nullptr, const char* file = nullptr);
    bool RequestSize(const char* assetName = nullptr);
    // Stops the running request.
    void Cancel();

    int32_t GetState();
    // The readers answer only for their own kind of a finished request.
    const std::string& GetText();
    bool GetData(const void*& data, size_t& size);
    uint32_t GetContentLength();
    // Bytes received so far by a data request.
    uint64_t GetReceivedSize() const;

private:
    bool Request(Kind kind, const char* assetName, const char* file);
    bool CanRead(Kind kind) const { return kind_ == kind && (state_ == STATE_IDLE || state_ == STATE_DONE); }

    int32_t state_ = STATE_IDLE;
    Kind kind_ = KIND_NONE;
    twwt::UrlConnection* connection_ = nullptr;
    std::string text_;
    AssetClientSettings settings_;
};

} // namespace nexa
