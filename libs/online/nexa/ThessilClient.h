#pragma once

#include "online/nexa/AsyncCallback.h"

#include <cstdint>
#include <string>

namespace nexa {

class Nexa;

// The storage service's front end: text blobs per account under a key. Each operation runs on the
// caller's thread, or on a thread of its own that reports to the callback (op codes 2, 3, 4).
// Results: 0 for HTTP 200, else the status, a connection error (2 to 9), 606, -19 before
// initialisation, -16 for a type not logged in, -20 for an account type or visibility that has no
// name (nothing is sent then).
class ThessilClient {
public:
    static constexpr int32_t kDefaultVisibility = 0; // private

    explicit ThessilClient(Nexa& owner) : owner_(owner) {}

    // Stores the text of `dataPtr` up to its first NUL, at most `dataSize` bytes.
    int32_t PutData(const std::string& key, const char* dataPtr, int32_t dataSize, int32_t accountType,
                    int32_t forCredentials, const std::string& forUsername, int32_t visibility, bool async,
                    AsyncCallback callback, void* userData);
    // The answer's body whatever the result: its length in `*dataSize` and, when not empty, a copy in
    // `*dataPtr` that the caller releases with delete[].
    int32_t GetData(const std::string& key, char** dataPtr, int32_t* dataSize, int32_t accountType,
                    int32_t forCredentials, const std::string& forUsername, bool async,
                    AsyncCallback callback, void* userData);
    int32_t DeleteData(const std::string& key, int32_t accountType, bool async, AsyncCallback callback,
                       void* userData);

private:
    // The storage manager and the account's "storage" token.
    int32_t Prepare(int32_t accountType, std::string& token);

    Nexa& owner_;
};

} // namespace nexa
