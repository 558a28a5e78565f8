/*
 * Carries out the social operations through online components for configuration, login, user,
 * friends, messages and leaderboards. A component is built when first needed, reports to this
 * object as its observer, and makes progress only while update() is called regularly. Before an
 * operation is sent, sent() notes which request it belongs to, keyed by the component's function
 * id. Some requests are finished directly instead, such as names, trophies, and operations refused
 * for want of a login. The user name and password are kept in fixed buffers that must be set
 * before login or registration.
 */
#include "online/tw_social_lib/src/TWLive/TWLiveTWSocialLib.h"

#include "TWXPlayer/src/Online/PlayerUtility.h"
#include "TWXPlayer/src/Online/TWXPlayerLeaderboard.h"
#include "TWXPlayer/src/Online/TWXPlayerLogin.h"
#include "TWXPlayer/src/Online/TWXPlayerMessage.h"
#include "TWXPlayer/src/Online/TWXPlayerSereverConfig.h"
#include "TWXPlayer/src/Online/TWXPlayerUser.h"
#include "TWXPlayer/src/Online/TWXPlayerUserFriend.h"
#include "online/tw_social_lib/ClientSNSInterface.h"
#include "online/twlive/native/NativePortalController.h"
#include "twf/fs/DataFilePath.h"
#include "twf/log/Log.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

constexpr size_t kVersionPathSize = 1024;
constexpr size_t kKeyLimit = 31;
constexpr size_t kValueLimit = 255;
// "oconf.bar" holds a few lines; more than this is not read.
constexpr std::streamsize kVersionFileLimit = 64 * 1024;
constexpr char kGameVersionKey[] = "GameVer";
constexpr char kNotLoggedIn[] = "TWLiveTWSocialLib:ERROR: User is not currently logged in.";
constexpr char kLanguage[] = "EN";
constexpr int kLoginOption = 1;
constexpr int kRegisterOption = 1;
constexpr int kUserStateParameter = 0;
constexpr int kScoreType = 1;
constexpr int kNoLevel = -1;
constexpr size_t kInvitationSize = 128;
constexpr size_t kTitleSize = 64;
constexpr size_t kTextSize = 512;
constexpr char kInvitationText[] = "has invited you to play.";
constexpr char kHiddenName[] = "...";

// Copies at most size - 1 characters and ends the buffer.
void copyInto(char* buffer, size_t size, const std::string& text) {
    // Clearing the whole buffer supplies the terminator and also leaves nothing of a longer
    // earlier value behind. A 64-byte buffer takes 63 characters; size must be at least 1.
    std::memset(buffer, 0, size);
    std::memcpy(buffer, text.data(), std::min(text.size(), size - 1));
}

// Returns the component in the slot, building it on the first call. The arguments matter only
// then; later calls ignore them. The observer is attached before the caller can send anything.
template <class Component, class... Arguments>
Component& made(std::unique_ptr<Component>& slot, TWXPlayerObserver* observer, Arguments... arguments) {
    if (!slot) {
        slot = std::make_unique<Component>(arguments...);
        slot->SetObserver(observer);
    }
    return *slot;
}

std::string invitationTitle() {
    const char* title = std::getenv(TWLiveTWSocialLib::kInvitationTitleSetting);
    // An empty setting counts as unset and gives the default title.
    return title && *title ? title : TWLiveTWSocialLib::kDefaultInvitationTitle;
}

} // namespace

// Defined here, where the component types are complete, as destroying them through unique_ptr
// requires.
TWLiveTWSocialLib::TWLiveTWSocialLib() = default;
TWLiveTWSocialLib::~TWLiveTWSocialLib() = default;

// Starts from the default and lets matching lines replace it, so the last one wins and text
// without the key keeps the default. Keys are cut to 31 characters before the comparison and
// values to 255.
std::string TWLiveTWSocialLib::gameVersionOf(const std::string& text) {
    std::string version = kDefaultGameVersion;
    TWXPlayerSereverConfig::ReadConfigLines(text,
                                            [&version](const std::string& key, const std::string& value) {
                                                if (key.substr(0, kKeyLimit) == kGameVersionKey)
                                                    version = value.substr(0, kValueLimit);
                                            });
    return version;
}

std::string TWLiveTWSocialLib::loadGameVersion() {
    char path[kVersionPathSize];
    GetDataFilePath(kVersionFile, 0, path, sizeof path);
    std::ifstream file(path, std::ios::binary);
    if (!path[0] || !file) {
        PlayerUtility::Log("[TWLiveTWSocialLib] load config - %s not found \n", kVersionFile);
        return kDefaultGameVersion;
    }
    // Reads up to the limit and then shrinks to what arrived. A shorter file puts the stream in a
    // failed state, which is expected; gcount still tells the number of bytes read.
    std::string text(static_cast<size_t>(kVersionFileLimit), '\0');
    file.read(&text[0], kVersionFileLimit);
    text.resize(static_cast<size_t>(file.gcount()));
    return gameVersionOf(text);
}

TWXPlayerSereverConfig& TWLiveTWSocialLib::serverConfig() {
    // The file is read only when the configuration is about to be built; afterwards made() ignores
    // the empty version. The string must outlive the call, since only its pointer is passed.
    const std::string version = m_serverConfig ? "" : loadGameVersion();
    return made(m_serverConfig, this, version.c_str(), 0);
}

TWXPlayerLogin& TWLiveTWSocialLib::loginComponent() {
    return made(m_login, this, true);
}

TWXPlayerUser& TWLiveTWSocialLib::user() {
    return made(m_user, this);
}

TWXPlayerUserFriend& TWLiveTWSocialLib::userFriend() {
    return made(m_userFriend, this);
}

TWXPlayerMessage& TWLiveTWSocialLib::message() {
    return made(m_message, this);
}

TWXPlayerLeaderboard& TWLiveTWSocialLib::leaderboard() {
    if (!m_leaderboard) twf::log(twf::kStandardOutput, twf::LogSeverity::Info, "init xplayer leaderboard\n");
    return made(m_leaderboard, this);
}

// Ties a function id to the request now being served, so that an answer can be matched to it. When
// there is no unfinished request of this network, the old entry is removed; otherwise the answer
// would be credited to an earlier request. A second call with the same function id replaces the
// first entry.
void TWLiveTWSocialLib::sent(int functionId) {
    SNSRequestState* current = snsInterface().getCurrentRequest();
    if (current && current->m_sns == CLIENT_SNS_TWLIVE && !current->isFinished())
        m_sentFor[functionId] = current->m_requestId;
    else
        m_sentFor.erase(functionId);
}

// Both the adapter's own flag and the interface's view of this network change here, so they stay
// in step.
void TWLiveTWSocialLib::setConfigured() {
    m_configured = true;
    snsInterface().setSNSInitialized(CLIENT_SNS_TWLIVE);
}

void TWLiveTWSocialLib::sendServerConfig() {
    TWXPlayerSereverConfig& config = serverConfig();
    twf::log(twf::kStandardOutput, twf::LogSeverity::Info, "--> send server config\n");
    int result = 0;
    config.GetWebConfig(result);
    if (result == 1) setConfigured(); // loaded meanwhile: no answer will come
}

void TWLiveTWSocialLib::login() {
    TWXPlayerLogin& component = loginComponent();
    // These calls are made for their side effect: the components exist and have their observer
    // before the login starts, and update() drives them from then on.
    user();
    userFriend();
    message();
    // Recorded before the call, so that an answer given during it would already find its request.
    // The other operations keep the same order.
    sent(TWXPlayerLogin::TW_XPLAYER_FUNCTION_LOGIN);
    component.Login(m_userName, m_password, nullptr, kLoginOption, nullptr, kLanguage, true, nullptr);
}

void TWLiveTWSocialLib::requestAPNSInfo() {
    // Does not build a login component; without one there is nothing to ask.
    if (m_login) m_login->SendGetAPNSInfo(0);
}

void TWLiveTWSocialLib::registerAccount() {
    sent(TWXPlayerLogin::TW_XPLAYER_FUNCTION_REGISTER);
    loginComponent().sendRegister(m_userName, m_password, nullptr, nullptr, false, nullptr, kRegisterOption,
                                  nullptr, true);
}

void TWLiveTWSocialLib::getFriends() {
    sent(TWXPlayerUserFriend::FUNCTION_GET_USER_FRIENDS);
    userFriend().sendGetUserFriends(0, 0, false);
}

void TWLiveTWSocialLib::setUserState(int state) {
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "Handling event set user state: %i\n", state);
    user().sendSetUserState(state);
}

// With force, the logout is sent even if nobody is logged in, building the login component if
// necessary. Without it, the call then does nothing and leaves the current request untouched,
// unlike requestLogout.
void TWLiveTWSocialLib::logout(bool force) {
    if (!force && !isLoggedIn()) return;
    sent(TWXPlayerLogin::TW_XPLAYER_FUNCTION_LOGOUT);
    loginComponent().Logout();
}

void TWLiveTWSocialLib::sendInvitation(const std::string& recipient) {
    char text[kInvitationSize];
    // For the user "Ann" the text is "Ann has invited you to play."; snprintf cuts it to 127
    // characters if the name is long.
    std::snprintf(text, sizeof text, "%s %s", m_userName, kInvitationText);
    sent(TWXPlayerMessage::FUNCTION_SEND_MESSAGE);
    message().SendOnlineMessage(recipient.c_str(), TWXPlayerMessage::kInvitation, invitationTitle().c_str(),
                                text, kNoLevel, false);
}

void TWLiveTWSocialLib::addFriend(const std::string& userName) {
    sent(TWXPlayerUserFriend::FUNCTION_ADD_USER_FRIEND);
    userFriend().sendAddUserFriend(userName.c_str(), nullptr, false);
}

void TWLiveTWSocialLib::sendMessage(const std::string& recipient, int kind, const std::string& title,
                                    const std::string& text) {
    char titleBuffer[kTitleSize];
    char textBuffer[kTextSize];
    // Titles are cut to 63 bytes and texts to 511, without regard to characters that take several
    // bytes.
    copyInto(titleBuffer, sizeof titleBuffer, title);
    copyInto(textBuffer, sizeof textBuffer, text);
    sent(TWXPlayerMessage::FUNCTION_SEND_MESSAGE);
    message().SendOnlineMessage(recipient.c_str(), kind, titleBuffer, textBuffer, kNoLevel, false);
}

void TWLiveTWSocialLib::postToWall(const std::string& text) {
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "TWLIVE POST TO WALL msg: %s\n", text.c_str());
    sent(TWXPlayerUser::FUNCTION_POST_ON_MY_WALL);
    user().sendPostOnMyWall(text.c_str());
}

bool TWLiveTWSocialLib::isLoggedIn() const {
    // Tests the pointer instead of calling loginComponent(), so that asking never builds a login.
    return m_login && m_login->IsLoggedIn();
}

void TWLiveTWSocialLib::setUserName(const std::string& name) {
    copyInto(m_userName, sizeof m_userName, name);
}

void TWLiveTWSocialLib::setPassword(const std::string& password) {
    copyInto(m_password, sizeof m_password, password);
}

void TWLiveTWSocialLib::fillNameRequest() {
    SNSRequestState* request = snsInterface().getCurrentRequest();
    // Another network's request, or one of another type, must not receive the name, so it is left
    // as it is.
    if (!request || request->m_sns != CLIENT_SNS_TWLIVE ||
        (request->m_requestType != SNS_REQUEST_TYPE_NAME && request->m_requestType != SNS_REQUEST_TYPE_UID))
        return;
    // Without a login component the request still succeeds, with an empty string.
    request->m_stringResult = m_login ? m_login->getUserName() : "";
    request->succeed();
}

// Both portal controllers are told first and a waiting achievement request succeeds at once,
// whether or not an award can be sent. The award goes out only if the user component exists and
// both name and uid are known; empty or "..." counts as unknown.
void TWLiveTWSocialLib::notifyTrophy(int trophy) {
    twliveViewController::sharedSingleton()->NotifyTrophy(trophy);
    twliveViewControllerIPad::sharedSingleton()->NotifyTrophy(trophy);
    if (snsInterface().isCurrentRequest(CLIENT_SNS_TWLIVE, SNS_REQUEST_TYPE_ACHIEVEMENT))
        snsInterface().getCurrentRequest()->succeed();
    const bool named = m_userName[0] && std::strcmp(m_userName, kHiddenName) != 0;
    const bool identified = m_uid[0] && std::strcmp(m_uid, kHiddenName) != 0;
    if (!named || !identified || !m_user) return;
    m_sentFor.erase(TWXPlayerUser::FUNCTION_AWARD_TROPHY); // the award answers no request
    const int trophies[] = {trophy};
    m_user->sendAwardTrophy(trophies, 1);
}

void TWLiveTWSocialLib::getUserInfo() {
    sent(TWXPlayerUser::FUNCTION_GET_USER_INFO);
    user().sendGetUserInfo(m_login ? m_login->getUserName().c_str() : "", false);
}

void TWLiveTWSocialLib::getAvatar() {
    // The deadline is an absolute time in milliseconds, which update() compares with the clock.
    m_avatarDeadline = ClientSNSInterface::currentTimeMillis() + kAvatarTimeoutMs;
    sent(TWXPlayerUser::FUNCTION_GET_USER_AVATAR);
    user().sendGetUserAvatar(m_login ? m_login->getUserName().c_str() : "", false);
}

void TWLiveTWSocialLib::getUserData(const std::string& userId) {
    // Uses the same function id as getAvatar, so whichever of the two is sent later owns the
    // entry.
    sent(TWXPlayerUser::FUNCTION_GET_USER_AVATAR);
    user().sendGetUserAvatar(userId.c_str(), false);
}

void TWLiveTWSocialLib::retrievePassword() {
    sent(TWXPlayerUser::FUNCTION_RETRIEVAL_PASSWORD);
    user().sendRetrievalPassword(m_userName, false, nullptr);
}

void TWLiveTWSocialLib::requestLogout() {
    if (isLoggedIn()) {
        sent(TWXPlayerLogin::TW_XPLAYER_FUNCTION_LOGOUT);
        // m_login can be used directly, because isLoggedIn is true only when it exists.
        m_login->Logout();
        return;
    }
    if (SNSRequestState* request = snsInterface().getCurrentRequest()) request->fail(kNotLoggedIn);
}

void TWLiveTWSocialLib::postLeaderboardScore(int leaderboardId, int score) {
    // What is tested is the login component itself, since the board takes its user from it.
    if (!m_login) {
        if (SNSRequestState* request = snsInterface().getCurrentRequest()) request->fail(kNotLoggedIn);
        return;
    }
    TWXPlayerLeaderboard& board = leaderboard();
    twf::log(twf::kStandardOutput, twf::LogSeverity::Info,
             "getting leaderboard m_uid from login m_uid and sending score\n");
    // Set anew before each upload, because the board outlives a single login.
    board.SetUser(m_login->GetUser());
    sent(TWXPlayerLeaderboard::FUNCTION_UPLOAD_SCORE_NEW);
    board.sendHighscore(score, leaderboardId, kScoreType, false);
}

void TWLiveTWSocialLib::getLeaderboardRankings(int leaderboardId, int firstRank, int count, int third,
                                               bool flag) {
    TWXPlayerLeaderboard& board = leaderboard();
    if (!m_login) {
        if (SNSRequestState* request = snsInterface().getCurrentRequest()) request->fail(kNotLoggedIn);
        return;
    }
    twf::log(twf::kStandardOutput, twf::LogSeverity::Info, "getting leaderboard m_uid from login m_uid\n");
    board.SetUser(m_login->GetUser());
    // A negative first rank is raised to 0 before the end is worked out: -5 with a count of 10
    // asks for 0 to 10, and 20 with the same count for 20 to 30.
    const int first = std::max(firstRank, 0);
    sent(TWXPlayerLeaderboard::FUNCTION_GET_RANKINGS_NEW);
    board.sendRankGet(leaderboardId, first, first + count, third, flag, false);
}

// Must be called regularly, since it moves the components on and checks the avatar deadline. The
// error id is cleared first, so it holds only what arises after that point. Components not yet
// built are skipped, not created.
void TWLiveTWSocialLib::update() {
    m_errorID = 0;
    if (m_serverConfig) m_serverConfig->Update();
    if (m_login) m_login->Update();
    if (m_user) m_user->Update();
    if (m_userFriend) m_userFriend->Update();
    if (m_message) m_message->Update();
    if (m_leaderboard) m_leaderboard->Update();
    // Zero means that no avatar deadline is set. The check follows the component updates, so an
    // answer handled in this same call comes before the timeout.
    if (m_avatarDeadline == 0 || ClientSNSInterface::currentTimeMillis() < m_avatarDeadline) return;
    SNSRequestState* request = snsInterface().getCurrentRequest();
    // The request is looked at only after isCurrentRequest has confirmed its network and type, so
    // other requests are not failed by an avatar's deadline.
    if (snsInterface().isCurrentRequest(CLIENT_SNS_TWLIVE, SNS_REQUEST_TYPE_AVATAR) &&
        !request->isFinished()) {
        request->fail("TWLiveTWSocialLib:ERROR: Avatar request timed out.");
        // Cleared so that the timeout is reported once.
        m_avatarDeadline = 0;
    }
}
