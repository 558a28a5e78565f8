/*
 * Types a monster's name into the running game through window events and checks what the HUD
 * shows. The test puts its script in gScript, the factory copies it into the game it makes, and
 * the game's update calls it with a frame count. The steps sit two frames apart, so that input
 * pushed in one has been handled when the next reads its effect.
 */
#include "WindowTestSupport.h"

#include "core/game/Game.h"
#include "engine/ui/Hud.h"
#include "game/ui/hud/MonsterRename.h"
#include "platform/app/ApplicationMain.h"
#include "platform/apple/FablemoorVC.h"
#include "platform/apple/GameDelegate.h"
#include "platform/apple/NativeBridges.h"

#include <functional>

namespace {

constexpr const char* kRenameClip = "monster_info.customizeName";

// The game as the shell makes it, with a script run after each frame once its HUD movie is loaded.
class NamingGame : public Game {
public:
    using Game::hud;
    void update() override {
        Game::update();
        // Frames without a HUD movie are not counted, so the script's frame numbers don't depend
        // on how long loading takes.
        if (script && hud && hud->GetMovie()) script(++frames);
    }
    std::function<void(int)> script;
    int frames = 0;
};

std::function<void(int)> gScript;
twf::App* makeNamingGame(int, char**) {
    NamingGame*& game = windowtest::GameWindowTest<NamingGame>::made();
    game = new NamingGame();
    game->script = gScript;
    return game;
}

using NameFieldWindowTest = windowtest::GameWindowTest<NamingGame>;

TEST_F(NameFieldWindowTest, TypingANameAndReturnInTheWindowNamesTheMonsterOnTheHud) {
    bool editing = false;
    std::string shownWhileEditing;
    gScript = [&](int frame) {
        const uint32_t window = windowtest::mainWindowId();
        if (frame == 2) {
            nativeStartEditingMonsterName("");
            editing = GameDelegate::sharedInstance()->rootViewController()->m_monsterNameTF() != nullptr;
            // Backspace takes the "z" off "Rez" and the "x" then makes it "Rex".
            windowtest::pushText(window, "Rez");
            windowtest::pushKey(window, SDLK_BACKSPACE);
            windowtest::pushText(window, "x");
        }
        if (frame == 4) {
            shownWhileEditing = GetRenameText();
            windowtest::pushKey(window, SDLK_RETURN);
        }
        if (frame == 6) platform::endApplication(0);
    };
    delegate_ = std::make_unique<GameDelegate>(&makeNamingGame, std::vector<std::string>{"game"});
    ::testing::internal::CaptureStdout();
    const int status = platform::applicationMain(*delegate_);
    ::testing::internal::GetCapturedStdout();
    // The script refers to this test's locals, so the global must not keep it once the test ends.
    gScript = nullptr;
    EXPECT_EQ(status, 0);
    NamingGame* game = made();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(editing);
    EXPECT_EQ(shownWhileEditing, "Rex");
    // Return confirmed the name: the edit is closed and the rename field put away, showing "Rex".
    EXPECT_EQ(delegate_->rootViewController()->m_monsterNameTF(), nullptr);
    EXPECT_FALSE(game->hud->IsClipVisible(kRenameClip));
    EXPECT_EQ(GetRenameText(), "Rex");
}

} // namespace
