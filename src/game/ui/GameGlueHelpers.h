#pragma once

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <string>

class MonsterInstance;
class TransitionCamera;
namespace lumora::scene {
class ISceneNode;
}

// The few game services the menu code, the natives and the scripts reach without knowing the game's
// objects: sounds, links, the version line and questions about the gameplay state.

// Nothing plays for an empty name.
void PlaySoundEvent(const std::string& name);
void PlaySoundEvent3D(const std::string& name, float x, float y, float z);
// The game's music fades over to the track for a while.
void CrossFadeMusic(const std::string& track);
// The game's music track stops; an interlude plays on.
void StopMusic();
// The platform's one-button alert: the localized title, the message, the button's text or, when it is
// empty, the localized "OK".
void ShowNativeAlert(const std::string& message, const std::string& button);

// True when the menu movie's load was asked for and is now reported: its hook shows the menu. A stray
// report (no load asked for, or the menu already shown) does nothing.
bool TakeMenuMovieLoaded(const char* movie);
// True while the menu movie is loading or its clip is on the menu stack: a second tap on the menu's
// button must not load it again.
bool IsMenuOpenOrLoading(const char* movie, const char* clip);

// The system opens the URL.
void OpenUrl(const char* url);
// The in-game destination a promotion's "goto:" link names. The game has none: the link opens nothing
// and leaves one line in the log.
void OpenGameLink(const char* target);
// Asks the ad server for the game's review page, waiting on this thread a bounded time, and opens the
// answer when it is a web address.
void OpenReviewLink();
// The first line of the bundle's "data/version"; "no version found" when it cannot be read.
std::string ReadVersionFile();

// The player's island, name and picture uploaded one after the other, then the player's own hearts
// entry read back. A stage that is not sent ends the chain.
void UploadSaveToCloud();
// The same under the busy overlay, which ends whatever the outcome.
void UploadSaveToCloudWithBusyIndicator();

int32_t GetPlayerLevel();
// The two states that show another player's island (kinds 1 and 2).
bool IsVisitState();
// The home island (kind 0) in its care mode.
bool IsHomeCareModeActive();
// The length of the last frame in milliseconds; 0 without a game.
uint64_t GetFrameTime();
// Stops or resumes the per-frame update of the characters.
void SetSimulationPaused(bool paused);

// A new monster of the template at the world position, turned by the angle (degrees) about the
// vertical, with the tag as its combat role and its model, raised by the evolution steps; its "added"
// event follows and the id becomes the monster's. A template the monsters do not know leaves the id
// as it was.
void SpawnMonster(std::string& outId, const std::string& templateId, int32_t evolutionSteps, float x, float y,
                  float z, float angle, int32_t tag);

// Monsters by their instance id; an id that names no monster makes each do nothing.
boost::intrusive_ptr<MonsterInstance> FindMonster(const std::string& monsterId);
int32_t GetMonsterCount();
// The need's behaviour ("eat", "clean", "adultFun", "train", "egg" with its stand, or
// "adultAIController"), names compared exactly; then, but for the AI controller, the monster's event
// of kind 5, also for a name no behaviour has.
void AddMonsterNeed(const std::string& monsterId, const std::string& need);
void ClearMonsterBehaviours(const std::string& monsterId);
void SetMonsterInteractive(const std::string& monsterId, bool interactive);

// The camera that the sequence below moves: the current state's transition camera; null without a
// state.
TransitionCamera* GetAnimatedCamera();
// The current state's camera flies to the camera placed at the target and shows the scene through it;
// a target that is not a camera starts nothing.
void StartCameraSequence(lumora::scene::ISceneNode* target, float lookAhead, float speed, float easeDistance);
// The zoom camera's scrolling at the screen edges while the player drags an item.
void UpdateEdgeScrolling(int32_t x, int32_t y);
bool IsEdgeScrolling();
void StopEdgeScrolling();
