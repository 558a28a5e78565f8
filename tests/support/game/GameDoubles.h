/*
 * Replaces a Game's driver, game mode, HUD and menu manager with doubles that turn a frame into an
 * ordered list of strings. The recording doubles append to a CallLog they hold by reference, so
 * one log shared between them shows the order across them, and it has to outlive them all.
 * TestGame makes the members of Game that it names public, so that the doubles can be put in, and
 * steps the loading by hand. Its deferred requests go to a separate list, and only while a test
 * has set one.
 */
#pragma once

#include "core/game/Game.h"
#include "core/input/GestureManager.h"
#include "engine/ui/Hud.h"
#include "engine/ui/MenuManager.h"
#include "game/modes/GameMode.h"
#include "game/modes/InteractionMode.h"
#include "lumora/video/opengles/CommonGLDriverBase.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace gametest {

using CallLog = std::vector<std::string>;

// A driver that draws nothing and writes each frame call into the log.
class RecordingDriver : public lumora::video::CCommonGLDriverBase {
public:
    explicit RecordingDriver(CallLog& log)
        : CCommonGLDriverBase(nullptr, {640, 960}, new lumora::video::CNullShaderManager()), log_(log) {}
    uint32_t getDriverType() const override { return lumora::video::EDT_OGLES2; }
    bool beginScene(int32_t) override { return note("begin scene"); }
    bool endScene() override { return note("end scene"); }
    // The mask is logged in decimal, so a mask of 3 reads "clear 3".
    void clearBuffers(uint32_t mask) override { note("clear " + std::to_string(mask)); }
    bool swapBuffers(uint32_t) override { return note("swap"); }
    void drawImpl(const boost::intrusive_ptr<lumora::video::CVertexStreams>&,
                  const lumora::video::CPrimitiveStream&, lumora::video::IDriverData*,
                  lumora::video::IDriverData**) override {
        // The arguments are left out: the log tells how many draws ran and where among the other
        // calls, not what they drew.
        note("draw");
    }
    // Makes no buffers, so it frees the data it was handed to own, as every driver does.
    boost::intrusive_ptr<lumora::video::IBuffer> createBuffer(lumora::video::E_BUFFER_TYPE, uint32_t,
                                                              uint32_t, void* data, bool takeOver) override {
        if (takeOver) delete[] static_cast<unsigned char*>(data);
        return nullptr;
    }
    // The 2D calls, batch flushes and state restores succeed without an entry, so they never show
    // up between the logged frame calls.
    bool beginScene2D() override { return true; }
    bool endScene2D() override { return true; }
    void draw2DRectangle(const lumora::core::recti&, const lumora::core::recti&, const lumora::video::SColor*,
                         const lumora::core::recti*) override {}
    void flushBatch() override {}
    void restoreRenderStates() override {}

protected:
    uint32_t setTransformImpl(lumora::video::E_TRANSFORMATION_STATE, const lumora::core::matrix4&,
                              uint32_t) override {
        return 0;
    }
    void setViewportImpl(const lumora::core::recti&) override {}

private:
    // Returns true so that a bool override can log its call and report success in one expression.
    bool note(const std::string& call) {
        log_.push_back(call);
        return true;
    }
    CallLog& log_;
};

// An interaction mode that only has its id.
class PlainInteractionMode : public InteractionMode {
public:
    explicit PlainInteractionMode(int32_t id) : id_(id) {}
    int32_t GetId() const override { return id_; }

private:
    int32_t id_;
};

// Logs the update, overlay and scene calls without running the base class's versions. Kind and
// zoomed monster are plain public fields, so a test can change what the Game is told between
// frames.
class RecordingGameMode : public GameMode {
public:
    RecordingGameMode(Game& game, CallLog& log) : GameMode(game), log_(log) {}
    void SetActiveInteractionMode(InteractionMode* mode) { activeMode_ = mode; }
    int32_t GetKind() const override { return kind; }
    MonsterInstance* GetZoomedMonster() const override { return zoomed; }
    void Update(float seconds) override {
        log_.push_back("mode update");
        lastSeconds = seconds;
    }
    void DrawOverlay() override { log_.push_back("mode overlay"); }
    void DrawScene() override { log_.push_back("mode scene"); }
    // Negative until the first Update, which tells a mode that was never updated from one updated
    // with 0 seconds.
    float lastSeconds = -1.0f;
    int32_t kind = 0; // the home island
    MonsterInstance* zoomed = nullptr;

private:
    CallLog& log_;
};

// Shared by the HUD and menu doubles so that their cursor entries match in form: 10, 20 and true
// give "10,20 down".
inline std::string cursorText(int32_t x, int32_t y, bool down) {
    return std::to_string(x) + "," + std::to_string(y) + (down ? " down" : " up");
}

// Update and Render only log, so no HUD work happens in a frame. Cursor events are logged first
// and then passed on to the real Hud, so its own handling still runs.
class RecordingHud : public Hud {
public:
    explicit RecordingHud(CallLog& log) : log_(log) {}
    void Update(int32_t) override { log_.push_back("hud update"); }
    void Render() override { log_.push_back("hud render"); }
    void SendCursorEvent(int32_t x, int32_t y, bool down) override {
        log_.push_back("hud cursor " + cursorText(x, y, down));
        Hud::SendCursorEvent(x, y, down);
    }

private:
    CallLog& log_;
};

// Unlike the HUD double, this one passes Update on as well as cursor events, so the real menu
// logic advances; only Render stops at the log.
class RecordingMenuManager : public MenuManager {
public:
    explicit RecordingMenuManager(CallLog& log) : log_(log) {}
    void Update(int32_t ms) override {
        log_.push_back("menu update");
        MenuManager::Update(ms);
    }
    void Render() override { log_.push_back("menu render"); }
    void SendCursorEvent(int32_t x, int32_t y, bool down) override {
        log_.push_back("menu cursor " + cursorText(x, y, down));
        MenuManager::SendCursorEvent(x, y, down);
    }

private:
    CallLog& log_;
};

// The Game with its inside open to the tests: doubles go in, the deferred requests are recorded.
class TestGame : public Game {
public:
    using Game::achievements;
    using Game::blockingProcess;
    using Game::campaign;
    using Game::effects;
    using Game::fullScreenMenus;
    using Game::giftTable;
    using Game::goals;
    using Game::helpBlocker;
    using Game::hud;
    using Game::inbox;
    using Game::InitClouds;
    using Game::InitFog;
    using Game::landPrices;
    using Game::lottery;
    using Game::mainSteps;
    using Game::menuManager;
    using Game::monsterNotifications;
    using Game::offensiveWords;
    using Game::packDownloadThread;
    using Game::popups;
    using Game::postLoadSteps;
    using Game::promotionsRefresher;
    using Game::refreshTimers;
    using Game::reloadItemsBuildingsPending;
    using Game::resetPending;
    using Game::RunLoadingStep;
    using Game::shopAccess;
    using Game::socialConnection;
    using Game::tutorialSequence;
    using Game::tutorialSwitches;
    using Game::wipePending;

    void UseDriver(lumora::video::IVideoDriver* driver) { SetVideoDriver(driver); }
    void UseScene(lumora::scene::CSceneManager* scene) { SetSceneManager(scene); }
    // The gesture manager is built on this Game's own frame timer and event manager, so it follows
    // the same time and events as the Game.
    void UseGestures() {
        SetGestureManager(
            boost::shared_ptr<GestureManager>(new GestureManager(GetFrameTimer(), getEventManager())));
    }
    // Deletes the mode held so far, so the new one must be a different object; passing the current
    // one again would leave a dangling pointer. A null mode before the call is fine.
    void SetGameMode(GameMode* mode) {
        delete gameMode;
        gameMode = mode;
    }
    // Runs main steps until the one at `index` is next.
    void RunMainStepsTo(int32_t index) {
        // Does nothing when the list already stands at or past the index, as steps are never run
        // backwards.
        while (mainSteps.GetIndex() < index)
            RunLoadingStep();
    }
    void FinishLoading() {
        while (!mainSteps.IsFinished()) {
            // The step at kWaitStep is skipped instead of run, and the same pass then runs the
            // step that is next.
            if (mainSteps.GetIndex() == kWaitStep) SkipLoadingStep();
            RunLoadingStep();
        }
    }
    void StartPromotions() { promotionsRefresher.Start(31); }
    bool CreatePackDownload() { return CreatePackDownloader(); }

    // Records the deferred requests instead of carrying them out.
    CallLog* requests = nullptr;
    // With a list set, kind 2 is recorded as "state 2", the flag is dropped and the state stays as
    // it was. With requests null the call goes through to the Game, as it does for Wipe and Reset.
    void ChangeGameState(int32_t kind, bool flag) override {
        if (requests)
            requests->push_back("state " + std::to_string(kind));
        else
            Game::ChangeGameState(kind, flag);
    }
    void Wipe() override {
        if (requests)
            requests->push_back("wipe");
        else
            Game::Wipe();
    }
    void Reset() override {
        if (requests)
            requests->push_back("reset");
        else
            Game::Reset();
    }
    // Counts the cloud uploads, which then go on as the game's.
    int32_t islandUploads = 0;
    void UploadIsland(const UploadCallback& callback) override {
        ++islandUploads;
        Game::UploadIsland(callback);
    }

    // Compared with mainSteps.GetIndex(), so it is a position in the list and has to move when
    // steps are added or removed before it.
    static constexpr int32_t kWaitStep = 12; // step 18 in the main list
};

} // namespace gametest
