#pragma once

#include "online/nexa/BaseServiceManager.h"

#include <string>

namespace nexa {

// The storage service: text blobs per owner ("me", or "<credential type>:<user>") under a key.
class Thessil : public BaseServiceManager {
public:
    Thessil(const std::string& serviceUrl, const std::string& clientId);
    ~Thessil() override;

    // The name of a visibility index (0 private, 1 public, 2 public_write); empty outside them.
    static std::string VisibilityName(int32_t visibility);

    int32_t PutData(const std::string& owner, const std::string& key, const std::string& token,
                    const std::string& blob, const std::string& visibility);
    // The answer's body whatever the result (a failure's is empty).
    int32_t GetData(const std::string& owner, const std::string& key, const std::string& token,
                    std::string& blob);
    int32_t DeleteData(const std::string& key, const std::string& token);

private:
    ServiceRequest* NewRequest(int32_t operation, bool get, const std::string& owner, const std::string& key,
                               const std::string& token);
};

} // namespace nexa
