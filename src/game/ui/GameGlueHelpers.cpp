/*
 * Gives menus, natives and scripts plain functions over the game's objects. Those that need the
 * game look it up through GameServices::Get() at each call and do nothing, or return a neutral
 * value, when it is missing. The cloud upload is a chain in which each stage's completion starts
 * the next, and a shared pending flag tells the failure path whether a busy overlay has to be
 * ended. The monster helpers go through FindMonster by instance id, and the camera helpers work on
 * the current gameplay state's cameras.
 */
#include "game/ui/GameGlueHelpers.h"

#include "core/audio/AudioEvent.h"
#include "core/audio/GameAudio.h"
#include "core/native/PlatformNotifications.h"
#include "core/services/GameServices.h"
#include "engine/camera/CameraManager.h"
#include "engine/math/Transforms.h"
#include "engine/ui/MenuManager.h"
#include "game/behaviors/MonsterBehaviourNames.h"
#include "game/data/CharacterUpdater.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/ModeId.h"
#include "game/data/MonsterManager.h"
#include "game/economy/PlayerProfile.h"
#include "game/modes/EditControls.h"
#include "game/modes/GameMode.h"
#include "game/monsters/MonsterEvent.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterPropManager.h"
#include "game/social/FriendManager.h"
#include "game/social/PromotionLinks.h"
#include "game/social/UrlFetcher.h"
#include "game/ui/SocialMenus.h"
#include "lumora/scene/CameraSceneNode.h"
#include "twf/fs/Fs.h"
#include "twf/log/Log.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

// The state kinds as GetGameStateKind reports them; both visit kinds count as a visit in
// IsVisitState.
constexpr int32_t kHelperHomeIsland = 0;
constexpr int32_t kVisit = 1;
constexpr int32_t kHelperRandomVisit = 2;
constexpr char kVersionFile[] = "data/version";
constexpr char kReviewRedirect[] =
    "/redir/?from=FROMGAME&op=IPHO&pp=1&t=review&game=TOGAME&ver=VERSION&lg=LANG&country=COUNTRY&d=DEVICE"
    "&f=FIRMWARE&udid=UDIDPHONE&ctg=GAME_REVIEW";
// The frame waits for the review page's address at most this long, looking every 50 ms.
constexpr auto kReviewWait = std::chrono::seconds(3);
// At 50 ms a look, the 3 s wait allows about 60 looks.
constexpr auto kReviewPoll = std::chrono::milliseconds(50);
constexpr char kNoVersion[] = "no version found";
constexpr char kEggNeed[] = "egg";
constexpr char kAIController[] = "adultAIController";
constexpr float kRadiansPerDegree = float(M_PI) / 180.0f;

using UploadStage = void (GameServices::*)(const GameServices::UploadCallback&);
// The array's order is the upload order. The chain finds its end by the array's size, so a new
// stage needs only an entry here.
constexpr UploadStage kUploadStages[] = {&GameServices::UploadIsland, &GameServices::UploadPlayerName,
                                         &GameServices::UploadAvatar};

// A stage not sent ends the chain, and the overlay of a chain that raised one.
void endFailedUpload() {
    // UploadSaveToCloudWithBusyIndicator sets this flag along with its Begin. When it is clear
    // there is no overlay to end, and calling End would unbalance the indicator.
    if (!IsStartupScoreSyncPending()) return;
    SetStartupScoreSync(false);
    GameServices* game = GameServices::Get();
    if (FriendManager* friends = game ? game->GetFriendManager() : nullptr) friends->GetBusyIndicator().End();
}

// Each stage starts the next from its completion; after the last the hearts entry is read back.
void runUploadStage(size_t stage) {
    GameServices* game = GameServices::Get();
    if (!game) return endFailedUpload();
    // Stage 3 is one past the last of the three entries, so every upload was sent. The flag and
    // the overlay are left as they are here and not ended by this function.
    if (stage == std::size(kUploadStages)) return SyncOwnLeaderboardEntry();
    (game->*kUploadStages[stage])([stage](bool sent) {
        // The stage is captured by value, because the completion may come after this call has
        // returned. Success at stage 0 starts stage 1; a failure starts no further stage.
        if (sent)
            runUploadStage(stage + 1);
        else
            endFailedUpload();
    });
}

MusicPlayer* gameMusic() {
    GameServices* game = GameServices::Get();
    GameAudio* audio = game ? game->GetGameAudio() : nullptr;
    return audio ? &audio->GetMusicPlayer() : nullptr;
}

// The cameras of the current gameplay state; null without one.
CameraManager* stateCameras() {
    GameServices* game = GameServices::Get();
    GameMode* state = game ? game->GetGameMode() : nullptr;
    return state ? state->GetCameraManager().get() : nullptr;
}

} // namespace

void PlaySoundEvent(const std::string& name) {
    if (!name.empty()) core::audio::AudioEvent(name).Post();
}

void PlaySoundEvent3D(const std::string& name, float x, float y, float z) {
    if (!name.empty()) core::audio::AudioEvent(name).PostAt(x, y, z);
}

void CrossFadeMusic(const std::string& track) {
    if (MusicPlayer* music = gameMusic()) music->CrossFadeTo(track);
}

void StopMusic() {
    if (MusicPlayer* music = gameMusic()) music->Stop();
}

void ShowNativeAlert(const std::string& message, const std::string& button) {
    if (GameServices* game = GameServices::Get()) game->ShowNativeAlert(message, button);
}

bool TakeMenuMovieLoaded(const char* movie) {
    GameServices* game = GameServices::Get();
    MenuManager* menus = game ? game->GetMenuManager() : nullptr;
    return menus && menus->OnMenuMovieLoaded(movie);
}

bool IsMenuOpenOrLoading(const char* movie, const char* clip) {
    GameServices* game = GameServices::Get();
    const MenuManager* menus = game ? game->GetMenuManager() : nullptr;
    // The two tests cover the two phases of opening: the movie's load is pending first, then its
    // clip is on the stack. An index of -1 means the clip is not there.
    return menus && (menus->IsLoadPending(movie) || menus->GetMenuIndexInStack(clip) != -1);
}

void OpenUrl(const char* url) {
    nativeOpenURL(url);
}

// A null target is logged as an empty string, because %s must not be given a null pointer.
void OpenGameLink(const char* target) {
    // The game names no in-game destinations, so a link opens nothing; the line tells what was asked.
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "No in-game destination for link \"%s\"\n",
              target ? target : "");
}

void OpenReviewLink() {
    GameServices* game = GameServices::Get();
    if (!game) return;
    std::string link;
    game->BuildPromotionLink(link, AdServerAddress() + kReviewRedirect, std::string(), std::string());
    UrlFetcher fetch(link);
    const auto deadline = std::chrono::steady_clock::now() + kReviewWait;
    // Blocks the calling thread. The steady clock keeps a change of the system time from
    // stretching or cutting the wait; a look at 2.99 s still sleeps its full 50 ms, so the wait
    // can run slightly over.
    while (fetch.GetState() == UrlFetcher::kRunning && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(kReviewPoll);
    // A fetch still running at the deadline leaves here just like a failed one, and nothing opens.
    if (fetch.GetState() != UrlFetcher::kAnswered) return;
    const std::string target = WebAddressIn(fetch.GetResponse());
    if (!target.empty()) OpenUrl(target.c_str());
}

std::string ReadVersionFile() {
    // The bundle's file, wherever the process was started from.
    const twf::Fs* fs = twf::Fs::get();
    // The two parts are joined without a separator, so the bundle path has to end with its own.
    // Without a file system object the path is relative to the working directory.
    std::ifstream in(std::string(fs ? fs->getBundlePath() : "") + kVersionFile);
    std::string line;
    // An empty file fails the getline and gives the fallback text, but a file whose first line is
    // blank gives an empty string.
    if (!in || !std::getline(in, line)) return kNoVersion;
    return line;
}

void UploadSaveToCloud() {
    runUploadStage(0);
}

void UploadSaveToCloudWithBusyIndicator() {
    GameServices* game = GameServices::Get();
    FriendManager* friends = game ? game->GetFriendManager() : nullptr;
    // Without the friend manager there is no indicator to show, and the upload is not started
    // either.
    if (!friends) return;
    // Both the overlay and the flag are set before the upload: if a stage failed during the call
    // with the flag still clear, endFailedUpload would return early and leave the overlay up.
    friends->GetBusyIndicator().Begin();
    SetStartupScoreSync(true);
    UploadSaveToCloud();
}

int32_t GetPlayerLevel() {
    GameServices* game = GameServices::Get();
    const game::player::PlayerProfile* profile = game ? game->GetPlayerProfile() : nullptr;
    return profile ? int32_t(profile->GetLevel()) : 0;
}

bool IsVisitState() {
    GameServices* game = GameServices::Get();
    // A missing game counts as the home island, so the answer is false.
    const int32_t kind = game ? game->GetGameStateKind() : kHelperHomeIsland;
    return kind == kVisit || kind == kHelperRandomVisit;
}

bool IsHomeCareModeActive() {
    GameServices* game = GameServices::Get();
    GameMode* mode = game ? game->GetGameMode() : nullptr;
    return mode && game->GetGameStateKind() == kHelperHomeIsland &&
           mode->GetActiveInteractionModeId() == kCareMode;
}

uint64_t GetFrameTime() {
    GameServices* game = GameServices::Get();
    return game ? game->GetFrameTime() : 0;
}

void SetSimulationPaused(bool paused) {
    if (GameServices* game = GameServices::Get()) game->GetCharacterUpdater().SetPaused(paused);
}

void SpawnMonster(std::string& outId, const std::string& templateId, int32_t evolutionSteps, float x, float y,
                  float z, float angle, int32_t tag) {
    GameServices* game = GameServices::Get();
    const auto monsters = game ? game->GetManagers().GetMonsterManager() : nullptr;
    // Every early return comes before outId is written, so the caller can tell a failed spawn by
    // the unchanged id.
    if (!monsters) return;
    lumora::core::matrix4 transform;
    MakeIdentityTransform(transform);
    // The angle goes in about the y axis, converted to radians: 90 degrees becomes about 1.571.
    transform.setRotationRadians(lumora::core::vector3df(0.0f, angle * kRadiansPerDegree, 0.0f));
    transform.setTranslation(lumora::core::vector3df(x, y, z));
    const MonsterManager::MonsterPtr monster = monsters->CreateInstance(templateId, transform);
    if (!monster) return;
    monster->SetCombatRole(tag);
    monster->LoadModel();
    // Two steps evolve the monster twice; zero or a negative number leaves it as created.
    for (int32_t step = 0; step < evolutionSteps; ++step)
        monster->Evolve();
    // The monster joins the updater and is announced only now, so receivers of the event find it
    // with its role, model and evolution in place.
    game->GetCharacterUpdater().Add(monster);
    MonsterEvent::Send(monster.get(), MonsterEvent::ADDED);
    outId = monster->GetName();
}

boost::intrusive_ptr<MonsterInstance> FindMonster(const std::string& monsterId) {
    GameServices* game = GameServices::Get();
    return game ? game->GetManagers().GetMonsterManager()->FindInstance(monsterId) : nullptr;
}

int32_t GetMonsterCount() {
    GameServices* game = GameServices::Get();
    return game ? int32_t(game->GetManagers().GetMonsterManager()->instances.size()) : 0;
}

void AddMonsterNeed(const std::string& monsterId, const std::string& need) {
    const boost::intrusive_ptr<MonsterInstance> monster = FindMonster(monsterId);
    if (!monster) return;
    // The order of the two tests matters: AddMonsterBehaviour has to run for every need, and the
    // name only decides about the prop. With the tests swapped, only "egg" would ever be added. An
    // egg behaviour that is not added gets no prop.
    if (AddMonsterBehaviour(monsterId, need) && need == kEggNeed)
        MonsterPropManager::GetInstance().CreateProp(monster.get());
    if (need != kAIController) MonsterEvent::Send(monster.get(), MonsterEvent::AI_HELD);
}

void ClearMonsterBehaviours(const std::string& monsterId) {
    // The counted pointer keeps the monster alive until the removal is over, even if other
    // references to it go meanwhile.
    if (const boost::intrusive_ptr<MonsterInstance> monster = FindMonster(monsterId))
        monster->RemoveAllBehaviours();
}

void SetMonsterInteractive(const std::string& monsterId, bool interactive) {
    if (const boost::intrusive_ptr<MonsterInstance> monster = FindMonster(monsterId))
        monster->SetInteractive(interactive);
}

TransitionCamera* GetAnimatedCamera() {
    CameraManager* cameras = stateCameras();
    return cameras ? cameras->GetTransitionCamera() : nullptr;
}

void StartCameraSequence(lumora::scene::ISceneNode* target, float lookAhead, float speed,
                         float easeDistance) {
    CameraManager* cameras = stateCameras();
    // A dynamic_cast of a null pointer gives null, so a missing target and one that is not a
    // camera are both stopped by the test below.
    const auto* goal = dynamic_cast<const lumora::scene::CCameraSceneNode*>(target);
    if (cameras && goal) cameras->StartTransition(*goal, lookAhead, speed, easeDistance);
}

// The three edge scrolling functions keep no state here; they pass straight on to the camera's
// own, so a drag that updates the scrolling has to end with StopEdgeScrolling.
void UpdateEdgeScrolling(int32_t x, int32_t y) {
    SetCameraEdgeScroll(x, y);
}

bool IsEdgeScrolling() {
    return IsCameraEdgeScrolling();
}

void StopEdgeScrolling() {
    StopCameraEdgeScroll();
}
