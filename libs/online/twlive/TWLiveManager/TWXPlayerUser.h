#pragma once

#include "online/twlive/TWLiveManager/TWXPlayerWebComponent.h"

#include <cstdint>
#include <optional>
#include <string>

namespace twlive {

// The portal's requests to the player-services server: the game's trophy list, trophy awards, the
// user's photo and the stored save file both ways.
template <class Twin> class BasicPlayerUser : public BasicPlayerWebComponent<Twin> {
public:
    enum FunctionId : int32_t {
        GET_USER_STORE_DATA = 65,
        SET_USER_STORE_DATA = 66,
        UPLOAD_USER_PHOTO = 71,
        AWARD_TROPHY = 85,
        GET_GAME_TROPHY_LIST = 86,
    };
    static constexpr int32_t kNoPage = -1;

    void setUserIdText(const char* text) { userId_ = text ? std::optional<std::string>(text) : std::nullopt; }
    int32_t getUserNumber() const;

    void sendGetGameTrophyList(int32_t page);
    // 0, with OnRequestFailure (85, -100), for no ids or a list longer than the twin's room.
    int sendAwardTrophy(const int32_t* ids, int32_t count);
    int sendUploadUserPhoto(const char* photo);
    int sendGetUserStoreData(const char* key, const char* userId);
    int sendSetUserStoreData(const char* key, const char* data);

    // The data of the last store-data download.
    const std::optional<std::string>& downloadData() const { return downloadData_; }

    int OnReplySuccess(int32_t functionId) override;

private:
    std::string RecordHead(int32_t functionId) const;
    // Reports the refusal (function id, -100) and gives 0.
    int Refused(int32_t functionId);

    std::optional<std::string> userId_;
    std::optional<std::string> downloadData_;
};

using TWXPlayerUser = BasicPlayerUser<PhoneTwin>;
using TWXPlayerUserIPad = BasicPlayerUser<PadTwin>;

} // namespace twlive
