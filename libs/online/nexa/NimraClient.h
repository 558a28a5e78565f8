#pragma once

#include "online/nexa/AsyncCallback.h"

#include <cstdint>
#include <string>

namespace nexa {

class Nexa;

// The assets service's front end: assets, their hashes and addresses and coupon codes read without
// a log-in (op codes 63, 65, 67, 68), assets uploaded and coupons created by an authorised account
// (64, 66). Byte outputs come from malloc (released with free) with their length; a failure leaves
// a length of 0 and no buffer, a text output empty.
class NimraClient {
public:
    explicit NimraClient(Nexa& owner) : owner_(owner) {}

    int32_t GetAsset(const std::string& assetName, char** bytes, int32_t* length, bool async,
                     AsyncCallback callback, void* userData);
    int32_t GetAssetHash(const std::string& assetName, char** hash, int32_t* hashLength, bool async,
                         AsyncCallback callback, void* userData);
    int32_t GetAssetURL(const std::string& assetName, std::string* address, bool async,
                        AsyncCallback callback, void* userData);
    int32_t RedeemCoupon(const std::string& couponCode, char** bytes, int32_t* length, bool async,
                         AsyncCallback callback, void* userData);
    // The created codes as comma-separated values.
    int32_t CreateCoupons(int32_t accountType, const std::string& data, std::string* codes,
                          uint32_t couponLength, uint32_t numberOfCoupons, uint32_t couponUses, bool async,
                          AsyncCallback callback, void* userData);
    // Exactly `length` bytes, NULs included; they stay the caller's until the callback.
    int32_t UploadAsset(int32_t accountType, const std::string& assetName, const char* bytes, uint32_t length,
                        bool override, bool onlyThisClient, bool async, AsyncCallback callback,
                        void* userData);

private:
    Nexa& owner_;
};

} // namespace nexa
