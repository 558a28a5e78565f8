#pragma once

#include "online/nexa/Nexa.h"

#include <cstdint>
#include <string>

namespace nexa {

// The storage service's front end: text blobs per account under a key, over HTTPS on the storage
// address of the platform client. Calls block until the service has answered; results are 0 for
// HTTP 200, else the HTTP status, a web-tools connection error (2 to 9, a time-out as 408), -19
// before the initialisation or -16 for an account type that is not logged in.
class ThessilClient {
public:
    static constexpr int32_t kDefaultVisibility = -1; // no visibility sent: the service's own

    explicit ThessilClient(Nexa& owner) : owner_(owner) {}

    // Stores the text of `dataPtr` up to its first NUL (at most `dataSize` bytes).
    int32_t PutData(const std::string& key, const char* dataPtr, int32_t dataSize, int32_t accountType,
                    int32_t forCredentials, const std::string& forUsername, int32_t visibility, bool async,
                    AsyncCallback callback, void* userData);
    // Hands back the answer's body whatever the result: its length in `dataSize` and, when it is not
    // empty, a copy in `*dataPtr` that the caller releases with delete[].
    int32_t GetData(const std::string& key, char** dataPtr, int32_t* dataSize, int32_t accountType,
                    int32_t forCredentials, const std::string& forUsername, bool async,
                    AsyncCallback callback, void* userData);

private:
    int32_t Send(int32_t method, const std::string& path, const std::string& data, std::string& body);

    Nexa& owner_;
};

} // namespace nexa
