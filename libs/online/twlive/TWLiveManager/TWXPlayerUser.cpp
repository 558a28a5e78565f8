/*
 * Builds the text records of the player-services requests and hands them to the base class, which
 * encodes and sends them. A record holds the function id, game id and user key, then tagged
 * fields, all parted by "|"; the photo and the outgoing save data go by POST, the rest by GET.
 * Missing arguments are refused through the observer before anything is sent. When a reply
 * succeeds, the base class calls OnReplySuccess here, which keeps downloaded save data and then
 * passes the reply on.
 */
#include "online/twlive/TWLiveManager/TWXPlayerUser.h"
#include "online/twlive/PortalLog.h"

#include "online/twlive/TWLiveManager/PlayerTools.h"

namespace twlive {
namespace {

constexpr size_t kMaxPhotoPrefix = 63;

} // namespace

template <class Twin> int BasicPlayerUser<Twin>::Refused(int32_t functionId) {
    this->Refuse(functionId);
    return 0;
}

template <class Twin> int32_t BasicPlayerUser<Twin>::getUserNumber() const {
    return userId_ ? DecimalValue(*userId_) : 0;
}

// Function 85, game 12 and key "ab" give "f|85|i|12|u|ab|". The base class reads the function id
// back from the second field, so it must stay there.
template <class Twin> std::string BasicPlayerUser<Twin>::RecordHead(int32_t functionId) const {
    return "f|" + std::to_string(functionId) + "|i|" + std::to_string(this->gameId_) + "|u|" +
           this->userKey_.value_or("") + "|";
}

template <class Twin> void BasicPlayerUser<Twin>::sendGetGameTrophyList(int32_t page) {
    std::string record = RecordHead(GET_GAME_TROPHY_LIST);
    if (page != kNoPage) record += "p|" + std::to_string(page) + "|";
    logLine("%s::sendGetGameTrophyList before String2Blob -> buffer = %s\n", Twin::kUser, record.c_str());
    this->SendByGet(record);
}

template <class Twin> int BasicPlayerUser<Twin>::sendAwardTrophy(const int32_t* ids, int32_t count) {
    if (!ids || count < 1) return Refused(AWARD_TROPHY);
    std::string list;
    for (int32_t i = 0; i < count; ++i)
        list += (i ? "," : "") + std::to_string(ids[i]);
    // The limit counts characters, commas included: ids 3, 7 and 12 make "3,7,12", which is 6. A
    // list of exactly the capacity passes.
    if (list.size() > Twin::kTrophyListCapacity) return Refused(AWARD_TROPHY);
    const std::string record = RecordHead(AWARD_TROPHY) + "t|" + list + "|";
    logLine("%s::sendAwardTrophy before String2Blob -> buffer = %s\n", Twin::kUser, record.c_str());
    this->SendByGet(record);
    return 1;
}

template <class Twin> int BasicPlayerUser<Twin>::sendUploadUserPhoto(const char* photo) {
    if (!photo) return Refused(UPLOAD_USER_PHOTO);
    std::string text = photo;
    // Text starting with "s" is cut before its first "-" or after 63 characters, whichever comes
    // sooner: "s12-xy" becomes "s12". Other text goes out whole.
    if (!text.empty() && text[0] == 's') text = text.substr(0, std::min(text.find('-'), kMaxPhotoPrefix));
    const std::string record = RecordHead(UPLOAD_USER_PHOTO) + "d|" + text + "|";
    logLine("%s::sendUploadUserPhoto before String2Blob -> buffer length = %d\n", Twin::kUser,
            int32_t(record.size()));
    return this->SendByPost(record);
}

template <class Twin> int BasicPlayerUser<Twin>::sendGetUserStoreData(const char* key, const char* userId) {
    if (!key) return Refused(GET_USER_STORE_DATA);
    std::string record = RecordHead(GET_USER_STORE_DATA) + "k|" + key;
    // Without a user id the record ends in the bare key, and SendByGet adds the closing "|".
    if (userId) record += std::string("|un|") + userId + "|";
    logLine("%s::sendGetUserStoreData before String2Blob -> buffer = %s\n", Twin::kUser, record.c_str());
    return this->SendByGet(record);
}

template <class Twin> int BasicPlayerUser<Twin>::sendSetUserStoreData(const char* key, const char* data) {
    if (!key) return Refused(SET_USER_STORE_DATA);
    const std::string record =
        RecordHead(SET_USER_STORE_DATA) + "k|" + key + "|d|" + (data ? data : "") + "|";
    logLine("%s::sendSetUserStoreData before String2Blob -> buffer length= %d\n", Twin::kUser,
            int32_t(record.size()));
    return this->SendByPost(record);
}

template <class Twin> int BasicPlayerUser<Twin>::OnReplySuccess(int32_t functionId) {
    if (functionId == GET_USER_STORE_DATA) {
        const std::string payload = this->RestOfReply();
        // Payload "n|bob|abc|" gives field 2, "abc"; payload "abc|" gives field 0. RestOfReply
        // does not move the cursor, so the base class still reads the same payload.
        downloadData_ = CopyField(payload, CopyField(payload, 0, '|') == "n" ? 2 : 0, '|');
    }
    return BasicPlayerWebComponent<Twin>::OnReplySuccess(functionId);
}

template class BasicPlayerUser<PhoneTwin>;
template class BasicPlayerUser<PadTwin>;

} // namespace twlive
