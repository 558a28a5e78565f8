#include "online/nexa/NimraClient.h"

#include "online/nexa/Nexa.h"
#include "online/nexa/RequestBuilder.h"
#include "online/nexa/ServiceOperation.h"

namespace nexa {
namespace {

constexpr char kUploadScope[] = "asset_upload";
constexpr char kTrue[] = "true";

// "/assets/" <client> "/" <name>.
void assetPath(const OperationCall& call, RequestBuilder& request) {
    request.Fixed("/assets");
    request.Piece(call.nexa.GetClientId());
    request.Piece(call.Text("asset_name"));
}

void couponPath(const OperationCall& call, RequestBuilder& request) {
    request.Fixed("/coupons");
    request.Piece(call.nexa.GetClientId());
}

const OperationSpec kOperations[] = {
    {"GetAsset", OP_GET_ASSET, "GetAsset Thread", Service::ASSETS, nullptr, true, Answer::BYTES, 0, false,
     assetPath, nullptr, nullptr, nullptr, "dataPtr", "dataSize"},
    {"GetAssetHash", OP_GET_ASSET_HASH, "GetAssetHash Thread", Service::ASSETS, nullptr, true, Answer::BYTES,
     0, false,
     [](const OperationCall& call, RequestBuilder& request) {
         assetPath(call, request);
         request.Fixed("/hash");
     },
     nullptr, nullptr, nullptr, "hash_key", "hash_key_length"},
    {"GetAssetURL", OP_GET_ASSET_URL, "GetAssetURL Thread", Service::ASSETS, nullptr, true, Answer::TEXT, 0,
     false,
     [](const OperationCall& call, RequestBuilder& request) {
         assetPath(call, request);
         request.Fixed("/url");
     },
     nullptr, nullptr, nullptr, "asset_URL"},
    {"RedeemCoupon", OP_REDEEM_COUPON, "RedeemCoupon Thread", Service::ASSETS, nullptr, true, Answer::BYTES,
     0, false,
     [](const OperationCall& call, RequestBuilder& request) {
         couponPath(call, request);
         request.Piece(call.Text("coupon_code"));
     },
     nullptr, nullptr, nullptr, "dataPtr", "dataSize"},
    {"CreateCoupons", OP_CREATE_COUPONS, "CreateCoupons Thread", Service::ASSETS, kUploadScope, false,
     Answer::TEXT, 0, false,
     [](const OperationCall& call, RequestBuilder& request) {
         couponPath(call, request);
         request.Text("&data=", call.Text("data"));
         request.Number("&num=", call.Unsigned("number_of_coupons"));
         request.Number("&length=", call.Unsigned("coupon_length"));
         request.Number("&uses=", call.Unsigned("coupon_uses"));
     },
     nullptr, nullptr, nullptr, "CSV_coupon_codes"},
    {"UploadAsset", OP_UPLOAD_ASSET, "UploadAsset Thread", Service::ASSETS, kUploadScope, false, Answer::NONE,
     0, false,
     [](const OperationCall& call, RequestBuilder& request) {
         assetPath(call, request);
         const char* bytes = call.Location<const char>("dataPtr");
         request.Text("&data=", bytes ? std::string(bytes, call.Unsigned("dataSize")) : std::string());
         if (call.Flag("_override")) request.Text("&override=", kTrue);
         if (call.Flag("only_this_client")) request.Text("&only_this_client=", kTrue);
     }},
};

const OperationSpec& operation(const char* name) {
    return OperationNamed(AssetOperations(), name);
}

} // namespace

OperationTable AssetOperations() {
    return {kOperations, sizeof(kOperations) / sizeof(kOperations[0])};
}

int32_t NimraClient::GetAsset(const std::string& assetName, char** bytes, int32_t* length, bool async,
                              AsyncCallback callback, void* userData) {
    return RunOperation(owner_, operation("GetAsset"),
                        OperationValues({{"asset_name", assetName},
                                         {"dataPtr", LocationValue(bytes)},
                                         {"dataSize", LocationValue(length)}}),
                        nullptr, nullptr, async, callback, userData);
}

int32_t NimraClient::GetAssetHash(const std::string& assetName, char** hash, int32_t* hashLength, bool async,
                                  AsyncCallback callback, void* userData) {
    return RunOperation(owner_, operation("GetAssetHash"),
                        OperationValues({{"asset_name", assetName},
                                         {"hash_key", LocationValue(hash)},
                                         {"hash_key_length", LocationValue(hashLength)}}),
                        nullptr, nullptr, async, callback, userData);
}

int32_t NimraClient::GetAssetURL(const std::string& assetName, std::string* address, bool async,
                                 AsyncCallback callback, void* userData) {
    return RunOperation(owner_, operation("GetAssetURL"),
                        OperationValues({{"asset_name", assetName}, {"asset_URL", LocationValue(address)}}),
                        nullptr, nullptr, async, callback, userData);
}

int32_t NimraClient::RedeemCoupon(const std::string& couponCode, char** bytes, int32_t* length, bool async,
                                  AsyncCallback callback, void* userData) {
    return RunOperation(owner_, operation("RedeemCoupon"),
                        OperationValues({{"coupon_code", couponCode},
                                         {"dataPtr", LocationValue(bytes)},
                                         {"dataSize", LocationValue(length)}}),
                        nullptr, nullptr, async, callback, userData);
}

int32_t NimraClient::CreateCoupons(int32_t accountType, const std::string& data, std::string* codes,
                                   uint32_t couponLength, uint32_t numberOfCoupons, uint32_t couponUses,
                                   bool async, AsyncCallback callback, void* userData) {
    return RunOperation(owner_, operation("CreateCoupons"),
                        OperationValues({{"accountType", accountType},
                                         {"data", data},
                                         {"CSV_coupon_codes", LocationValue(codes)},
                                         {"coupon_length", couponLength},
                                         {"number_of_coupons", numberOfCoupons},
                                         {"coupon_uses", couponUses}}),
                        nullptr, nullptr, async, callback, userData);
}

int32_t NimraClient::UploadAsset(int32_t accountType, const std::string& assetName, const char* bytes,
                                 uint32_t length, bool override, bool onlyThisClient, bool async,
                                 AsyncCallback callback, void* userData) {
    return RunOperation(owner_, operation("UploadAsset"),
                        OperationValues({{"accountType", accountType},
                                         {"asset_name", assetName},
                                         {"dataPtr", LocationValue(bytes)},
                                         {"dataSize", length},
                                         {"_override", override},
                                         {"only_this_client", onlyThisClient}}),
                        nullptr, nullptr, async, callback, userData);
}

} // namespace nexa
