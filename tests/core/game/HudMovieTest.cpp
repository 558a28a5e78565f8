/*
 * Drives the HUD and the menu manager on small made-up movies and checks both directions: touches
 * and events that reach the clips, and script calls that come back into native code. A test
 * describes its clips and their methods, the fixture turns them into a movie file on a recording
 * host, and the movie keeps a list of the script calls made on it, which contractCalls returns.
 * The fixture starts the player before any movie is loaded and releases the movies before it shuts
 * the player down. The last tests look up the native functions the movies can call.
 */
#include "support/game/ConstantsScope.h"
#include "support/game/NativeNames.h"

#include "core/game/GameStateChangedEvent.h"
#include "core/game/HudEvents.h"
#include "game/economy/PlayerResourcesEvents.h"

#include "engine/ui/FlashScriptCommandEvent.h"
#include "engine/ui/Hud.h"
#include "engine/ui/MenuManager.h"
#include "game/ui/common/NativeRegistration.h"
#include "plume/fx/FlashFX.h"
#include "plume/player/Init.h"
#include "plume/render/RenderHandlerLumora.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/CallMethod.h"
#include "support/LogCapture.h"
#include "support/MovieObjectFixture.h"
#include "support/ScriptCommandCatcher.h"
#include "support/TestApp.h"
#include "twf/input/InputEvents.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>

namespace {

using gametest::ConstantsScope;
using testsupport::ContractClip;

constexpr char kHudFile[] = "hud.swf";
constexpr char kMenuFile[] = "menu.swf";

ContractClip clip(const std::string& path, std::vector<std::string> methods = {}) {
    ContractClip made;
    made.path = path;
    made.methods = std::move(methods);
    return made;
}

// Makes a clip of 80 by 40 that handles press and release. With the button at 100, 100 the tests
// touch it at 120, 110, while 10, 10 is clear of it.
ContractClip button(const std::string& path, int x, int y) {
    ContractClip made = clip(path, {"onPress", "onRelease"});
    made.x = x;
    made.y = y;
    made.width = 80;
    made.height = 40;
    return made;
}

twf::TouchEvent touch(uint16_t type, int16_t x, int16_t y) {
    // The braces zero the fields that are not set below.
    twf::TouchEvent record{};
    record.type = type;
    record.x = x;
    record.y = y;
    return record;
}

// The HUD and the menus on contract movies, with the player started on a recording host and a 480 by
// 320 screen.
class HudMovieTest : public ::testing::Test {
protected:
    HudMovieTest() {
        app_.setWindowMetrics(480, 320, 1.0f);
        // The HUD and the menu manager take the names of their movies from these constants, so
        // they are set before either is made.
        constants_.setString(ConstantId::HudMovie, kHudFile);
        constants_.setString(ConstantId::RootMenuMovie, kMenuFile);
        plume::InitializationParameters params;
        params.host = &host_;
        plume::init(params);
    }
    ~HudMovieTest() override {
        // Members are destroyed after this body has run, which would be after the player's
        // shutdown. The movies run on that player, so they are released by hand first.
        hud_.reset();
        menus_.reset();
        plume::shutdown();
        plume::buildStandardMembers(); // other suites read the table without building it
    }

    // The file is added before the HUD is made, because the HUD loads its movie while it is
    // constructed. The reference stays valid until the next MakeHud call or the end of the test.
    Hud& MakeHud(const std::vector<ContractClip>& clips) {
        host_.addFile(kHudFile, testsupport::contractMovie(clips));
        hud_ = std::make_unique<Hud>();
        return *hud_;
    }
    MenuManager& MakeMenus(const std::vector<ContractClip>& clips) {
        host_.addFile(kMenuFile, testsupport::contractMovie(clips));
        menus_ = std::make_unique<MenuManager>();
        return *menus_;
    }
    // Answers 1 when the receiver consumes the touch and 0 when it should go on to the next
    // receiver.
    int32_t Send(InputReceiver& receiver, uint16_t type, int16_t x, int16_t y) {
        twf::TouchEvent record = touch(type, x, y);
        return receiver.OnInput(&record);
    }

    testsupport::TestApp app_;
    ConstantsScope constants_{ConstantId::ResourcePath};
    testsupport::PlumeRecordingHost host_;
    std::unique_ptr<Hud> hud_;
    std::unique_ptr<MenuManager> menus_;
};

TEST_F(HudMovieTest, ATouchOnAHudButtonIsConsumedAndOneOnEmptySpaceGoesOn) {
    Hud& hud = MakeHud({button("TopBar.btn_menu", 100, 100)});
    EXPECT_EQ(Send(hud, twf::IET_TOUCHPAD_BEGAN, 120, 110), 1);
    EXPECT_EQ(Send(hud, twf::IET_TOUCHPAD_ENDED, 120, 110), 1);
    const std::vector<std::string> pressed = {"TopBar.btn_menu.onPress()", "TopBar.btn_menu.onRelease()"};
    EXPECT_EQ(testsupport::contractCalls(*hud.GetMovie()), pressed);
    EXPECT_EQ(Send(hud, twf::IET_TOUCHPAD_BEGAN, 10, 10), 0) << "the world below receives it";
    EXPECT_EQ(Send(hud, twf::IET_TOUCHPAD_ENDED, 10, 10), 0);
    hud.inputEnabled = false;
    // With input switched off, even a touch on the button is passed on.
    EXPECT_EQ(Send(hud, twf::IET_TOUCHPAD_BEGAN, 120, 110), 0);
}

TEST_F(HudMovieTest, APinchMovesTheCursorAwayAndIsNotConsumed) {
    Hud& hud = MakeHud({button("btn_menu", 100, 100)});
    // The touch comes first so that there is a pressed cursor for the pinch to release.
    Send(hud, twf::IET_TOUCHPAD_BEGAN, 120, 110);
    EXPECT_EQ(Send(hud, twf::IET_TOUCHPAD_PINCH, 0, 0), 0);
    // The cursor goes to a place far off the stage and not to the 0, 0 of the pinch record, where
    // it could still lie over a clip.
    EXPECT_EQ(hud.GetMovie()->getCursorState(0)->x, -3000);
    EXPECT_FALSE(hud.GetMovie()->getCursorState(0)->pressed);
}

TEST_F(HudMovieTest, ATouchOnAMenuButtonIsTheMenusAndNeverReachesTheHud) {
    Hud& hud = MakeHud({button("btn_menu", 100, 100)});
    // Both buttons lie at the same place, so the HUD's would have been hit as well if the touch
    // had got that far.
    MenuManager& menus = MakeMenus({button("menu_options.btn_close", 100, 100)});
    EXPECT_LT(menus.GetInputPriority(), hud.GetInputPriority()) << "the menus are asked first";
    EXPECT_EQ(Send(menus, twf::IET_TOUCHPAD_BEGAN, 120, 110), 1);
    EXPECT_EQ(Send(menus, twf::IET_TOUCHPAD_ENDED, 120, 110), 1);
    EXPECT_TRUE(testsupport::contractCalls(*hud.GetMovie()).empty());
}

TEST_F(HudMovieTest, TheBarsAreCalledByNameWithTheirArguments) {
    Hud& hud = MakeHud({clip("TopBar", {"refreshTopBar", "setMode"}), clip("BottomBar", {"setMode"}),
                        clip("containerCare", {"resizeHUD", "refreshStrings"})});
    hud.RefreshTopBar(1, 2, 3, 40, 5);
    hud.SetMode(1);
    hud.SetMode(0);
    hud.Resize(480, 361);
    hud.RefreshStrings();
    // Two SetMode calls leave a single pair of setMode entries, so one of the two modes is not
    // announced to the bars.
    const std::vector<std::string> expected = {"TopBar.refreshTopBar(1, 2, 3, 40, 5)", "TopBar.setMode(Care)",
                                               "BottomBar.setMode(Care)", "containerCare.resizeHUD(480, 361)",
                                               "containerCare.refreshStrings()"};
    EXPECT_EQ(testsupport::contractCalls(*hud.GetMovie()), expected);
}

TEST_F(HudMovieTest, TheResourcesAndTheHomeIslandReachTheBars) {
    Hud& hud = MakeHud({clip("TopBar", {"refreshTopBar", "setMode"}), clip("BottomBar", {"setMode"})});
    MenuManager& menus = MakeMenus({clip("", {"RefreshTopBarOfMenu"})});
    // The lambdas below capture nothing, which works because these are static. They are assigned
    // on their own lines, since a static initialiser runs once and a repeated test would keep
    // pointers to a HUD and menus that are gone.
    static Hud* shownHud;
    static MenuManager* shownMenus;
    shownHud = &hud;
    shownMenus = &menus;
    HudEvents events([] { return shownHud; }, [] { return shownMenus; });
    // The event and the bar order their values differently: the first value here, 40, is the bar's
    // fourth argument. Five different numbers make any other mix-up visible too.
    PlayerResourcesEvent resources(40, 2, 3, 150, 6);
    EventDispatcher::GetInstance().Dispatch(&resources);
    GameStateChangedEvent visit(1, false), home(0, false);
    EventDispatcher::GetInstance().Dispatch(&visit);
    EventDispatcher::GetInstance().Dispatch(&home);
    const std::vector<std::string> bars = {"TopBar.refreshTopBar(2, 3, 150, 40, 6)", "TopBar.setMode(Care)",
                                           "BottomBar.setMode(Care)"};
    EXPECT_EQ(testsupport::contractCalls(*hud.GetMovie()), bars);
    EXPECT_EQ(testsupport::contractCalls(*menus.GetMovie()),
              std::vector<std::string>{"RefreshTopBarOfMenu(2, 3, 150, 40, 6)"});
}

TEST_F(HudMovieTest, TheBarsAreRefreshedWhenAValueChangesOrWhatTheyShowMayHave) {
    Hud& hud = MakeHud({clip("TopBar", {"refreshTopBar"}), clip("containerCare", {"refreshStrings"})});
    MenuManager& menus = MakeMenus({clip("", {"RefreshTopBarOfMenu", "PushMenu"})});
    // Each of the five values changed alone, each refresh sent twice.
    const int32_t rounds[][5] = {{1, 2, 3, 40, 5}, {9, 2, 3, 40, 5}, {9, 8, 3, 40, 5},
                                 {9, 8, 7, 40, 5}, {9, 8, 7, 41, 5}, {9, 8, 7, 41, 6}};
    std::vector<std::string> expected;
    for (const auto& v : rounds) {
        for (int twice = 0; twice < 2; ++twice) {
            hud.RefreshTopBar(v[0], v[1], v[2], v[3], v[4]);
            menus.RefreshTopBarOfMenu(v[0], v[1], v[2], v[3], v[4]);
        }
        std::ostringstream call;
        call << "(" << v[0] << ", " << v[1] << ", " << v[2] << ", " << v[3] << ", " << v[4] << ")";
        expected.push_back(call.str());
    }
    // The strings refreshed and a menu pushed may show other texts: the same values go through again.
    hud.RefreshStrings();
    menus.PushMenu("shop");
    hud.RefreshTopBar(9, 8, 7, 41, 6);
    menus.RefreshTopBarOfMenu(9, 8, 7, 41, 6);
    std::vector<std::string> bar, menu;
    for (const std::string& arguments : expected) {
        bar.push_back("TopBar.refreshTopBar" + arguments);
        menu.push_back("RefreshTopBarOfMenu" + arguments);
    }
    bar.push_back("containerCare.refreshStrings()");
    // The entry just added is the last one, so the one before it is the sixth refresh, which is
    // expected once more. The same step is made for the menus below.
    bar.push_back(bar[bar.size() - 2]);
    menu.push_back("PushMenu(shop)");
    menu.push_back(menu[menu.size() - 2]);
    EXPECT_EQ(testsupport::contractCalls(*hud.GetMovie()), bar);
    EXPECT_EQ(testsupport::contractCalls(*menus.GetMovie()), menu);
}

TEST_F(HudMovieTest, APortraitScreensTouchesAreTurnedIntoTheLandscapePicture) {
    float x = 0, y = 0;
    ToLandscape(120, 110, &x, &y);
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 110) << "a landscape screen keeps its touches";
    app_.setWindowMetrics(320, 480, 1.0f);
    // On a portrait screen 320 wide, the landscape x is the touch's y, 100, and the landscape y is
    // the distance from the right edge, 320 - 290 = 30.
    ToLandscape(290, 100, &x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 30);
    // The window still measures 320 by 480 here, so the orientation decides and not the shape of
    // the window.
    ASSERT_TRUE(app_.setOrientation(twf::ORIENTATION_LANDSCAPE_RIGHT));
    ToLandscape(100, 30, &x, &y);
    EXPECT_EQ(x, 100) << "held in landscape, the touch came turned already";
    EXPECT_EQ(y, 30);
}

TEST_F(HudMovieTest, TheMoviesAreDrawnOnAFourByThreeStage) {
    // Three quarters of the width plus one: 480 gives 360 + 1, 1024 gives 768 + 1 and 960 gives
    // 720 + 1.
    EXPECT_EQ(GetUiStageHeight(480), 361);
    EXPECT_EQ(GetUiStageHeight(1024), 769);
    EXPECT_EQ(GetUiStageHeight(960), 721);
}

TEST_F(HudMovieTest, PushingAMenuEnablesItsClipAndCallsTheStack) {
    MenuManager& menus = MakeMenus({clip("", {"PushMenu", "PopMenu"}), clip("menu_prompt")});
    plume::CharacterHandle prompt = menus.GetMovie()->find("menu_prompt");
    // Disabled first, so that the push has something to change.
    prompt.setEnabled(false);
    menus.PushMenu("menu_prompt");
    EXPECT_TRUE(prompt.isEnabled());
    menus.PopMenu("menu_prompt");
    EXPECT_FALSE(prompt.isEnabled());
    // Sends the same PopMenu call as PopMenu does, but without an argument, and leaves the choice
    // of menu to the movie.
    menus.PopTopMenu();
    menus.PopMenu("");
    // The movie has no such clip to enable, but the call still goes to the root.
    menus.PushMenu("nowhere");
    const std::vector<std::string> expected = {"PushMenu(menu_prompt)", "PopMenu(menu_prompt)", "PopMenu()",
                                               "PopMenu(\"\")", "PushMenu(nowhere)"};
    EXPECT_EQ(testsupport::contractCalls(*menus.GetMovie()), expected);
}

TEST_F(HudMovieTest, ARootWithoutTheStackQueriesAnswersAnEmptyStack) {
    // The root has no methods here, so the queries below get no usable value back from the script.
    MenuManager& menus = MakeMenus({clip("menu_prompt")});
    EXPECT_EQ(menus.GetMenuIndexInStack("menu_prompt"), -1) << "not a number is not on the stack";
    EXPECT_EQ(menus.GetNumMenusInStack(), 0);
    EXPECT_FALSE(menus.RootLoadSwf("ShopMenu"));
    // Visibility is read from the clip itself, so this menu counts as visible although the stack
    // is reported as empty.
    EXPECT_TRUE(menus.IsMenuVisible("menu_prompt"));
    EXPECT_FALSE(menus.IsMenuVisible("menu_missing"));
}

TEST_F(HudMovieTest, ATruncatedMovieGivesAHudWhoseCallsDoNothing) {
    const std::string whole = testsupport::contractMovie({button("TopBar.btn_menu", 100, 100)});
    // Half of a valid movie keeps a proper beginning but breaks off in the middle, so loading
    // starts and cannot finish.
    host_.addFile(kHudFile, whole.substr(0, whole.size() / 2));
    // Made directly, because MakeHud would replace the cut file with a whole one. As a local it is
    // gone before the fixture shuts the player down.
    Hud hud;
    hud.RefreshTopBar(1, 2, 3, 4, 5);
    hud.SetMode(0);
    hud.Update(16);
    hud.Render();
    EXPECT_EQ(Send(hud, twf::IET_TOUCHPAD_BEGAN, 120, 110), 0);
    EXPECT_EQ(Send(hud, twf::IET_TOUCHPAD_ENDED, 120, 110), 0);
}

TEST_F(HudMovieTest, ThePathOperationsActOnTheMovieAndReadItBack) {
    // The labels sit on frames 0, 1 and 2 in this order, which the frame numbers below rely on.
    ContractClip dialog = testsupport::contractClip("menus.dialog", {"disabled", "activated", "closing"});
    dialog.methods = {"show"};
    Hud& hud = MakeHud({dialog, testsupport::contractField("menus.dialog.title", "Old"),
                        testsupport::contractClip("menus.bar")});
    plume::FlashFX& movie = *hud.GetMovie();
    hud.SetFieldText("menus.dialog.title", "Level 3");
    // Most operations are checked twice over, on the movie's own clip and through the HUD's
    // reading functions, so an error shared by a writer and its reader would still be noticed.
    EXPECT_EQ(std::string(movie.find("menus.dialog.title").getText().c_str()), "Level 3");
    EXPECT_EQ(hud.GetFieldText("title"), "Level 3") << "found below the root by name";

    hud.SetClipVisible("menus.bar", false);
    EXPECT_FALSE(movie.find("menus.bar").isVisible());
    EXPECT_FALSE(hud.IsClipVisible("menus.bar"));
    EXPECT_TRUE(hud.IsClipVisible("menus.dialog"));
    hud.SetClipEnabled("menus", false);
    EXPECT_FALSE(hud.IsClipEnabled("menus.dialog")) << "a disabled parent disables its clips";
    hud.SetClipEnabled("menus", true);
    EXPECT_TRUE(movie.find("menus.dialog").isEnabled());

    hud.PlayLabel("menus.dialog", "activated");
    Hud::ClipState state = hud.GetClip("menus.dialog");
    EXPECT_EQ(state.frame, 1);
    EXPECT_EQ(state.label, "activated");
    EXPECT_TRUE(state.playing);
    hud.GotoFrameAndStop("menus.dialog", 2);
    // The state is a copy taken at the time of the call, so it has to be fetched again after the
    // clip moves.
    state = hud.GetClip("menus.dialog");
    EXPECT_EQ(movie.find("menus.dialog").getCurrentFrame(), 2);
    EXPECT_EQ(state.label, "closing");
    EXPECT_FALSE(state.playing);
    // Starting from a frame number also sets the clip running again after the stop above.
    hud.PlayFromFrame("menus.dialog", 0);
    EXPECT_TRUE(hud.GetClip("menus.dialog").playing);
    EXPECT_EQ(hud.GetClip("menus.dialog").label, "disabled");

    hud.SetClipPosition("menus.bar", 40, 25);
    EXPECT_EQ(movie.find("menus.bar").getPosition().x, 40);
    EXPECT_EQ(hud.GetClip("menus.bar").y, 25);

    hud.CallMethod("menus.dialog", "show", {"7", "gold"});
    // The arguments are passed as strings, and the movie's list shows them without quotes.
    EXPECT_EQ(testsupport::contractCalls(movie), std::vector<std::string>{"menus.dialog.show(7, gold)"});
}

TEST_F(HudMovieTest, APathTheMovieLacksIsALoggedNoOp) {
    Hud& hud = MakeHud({testsupport::contractClip("menus.bar")});
    // Starts after the HUD is made, so messages from loading the movie are not mixed in.
    testsupport::LogCapture log;
    hud.SetFieldText("menus.nothing", "x");
    hud.SetClipVisible("menus.nothing", false);
    hud.PlayLabel("menus.bar", "nowhere");
    hud.CallMethod("menus.nothing", "show", {});
    EXPECT_TRUE(log.contains(twf::kStandardError, "HUD: no clip menus.nothing\n"));
    EXPECT_EQ(hud.GetFieldText("menus.nothing"), "");
    EXPECT_FALSE(hud.IsClipVisible("menus.nothing"));
    // A missing clip answers frame 0, the same as a clip on its first frame, so the number alone
    // does not tell whether the clip exists.
    EXPECT_EQ(hud.GetClip("menus.nothing").frame, 0);
    EXPECT_TRUE(hud.IsClipVisible("menus.bar"));
    EXPECT_EQ(hud.GetClip("menus.bar").frame, 0) << "a missing label leaves the clip";
    EXPECT_TRUE(testsupport::contractCalls(*hud.GetMovie()).empty());
}

TEST_F(HudMovieTest, EveryNativeOfBothMoviesResolvesWhateverItsCase) {
    std::set<std::string> names(std::begin(gametest::kHudNativeNames), std::end(gametest::kHudNativeNames));
    names.insert(std::begin(gametest::kMenuNativeNames), std::end(gametest::kMenuNativeNames));
    // The set keeps a name that both movies use once, so 181 counts different names and not
    // registrations.
    ASSERT_EQ(names.size(), 181u);
    // Asks whether the name exists without fetching the function, hence the null result pointer.
    const auto resolves = [](const std::string& name) {
        return plume::getBuiltinMember(plume::BUILTIN_OBJECT, plume::String(name.c_str()), nullptr);
    };
    // The setting is read when the natives are registered, not when they are looked up, so it can
    // be removed again before the names are tested.
    setenv("FABLEMOOR_DEVELOPMENT", "1", 1); // the developer menu's natives too
    RegisterMenuNatives();
    RegisterHudNatives();
    unsetenv("FABLEMOOR_DEVELOPMENT");
    for (const std::string& name : names) {
        std::string lower = name;
        // The character goes through unsigned char because tolower is undefined for negative
        // values other than EOF.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        EXPECT_TRUE(resolves(name)) << name;
        EXPECT_TRUE(resolves(lower)) << lower;
    }
    // Shows that the lookup can fail; otherwise the checks above would prove nothing.
    EXPECT_FALSE(resolves("NativeNotOne"));

    testsupport::ScriptCommandCatcher catcher;
    catcher.type = engine::swf::FlashScriptCommandEvent::GetType(app_.getEventManager());
    app_.getEventManager().addEventReceiver(&catcher, 1, {});
    plume::ASValue help, result;
    // Both registrations know this name. Calling the function, and not just finding it, shows
    // which of the two is used: the HUD's, since its natives were registered last.
    ASSERT_TRUE(plume::getBuiltinMember(plume::BUILTIN_OBJECT, plume::String("nativeshowhelp"), &help));
    plume::smart_ptr<plume::Player> player(new plume::Player);
    // The environment is given the player's raw pointer, so the player is declared first and
    // outlives it.
    plume::ASEnvironment env(player.get());
    plume::call_method(&result, help, &env, plume::ASValue(), 0, env.stackSize() - 1, "nativeshowhelp");
    // The native queues its command, so it is dispatched before the catcher is taken off and read.
    app_.getEventManager().dispatchQueuedEvents();
    app_.getEventManager().removeEventReceiver(&catcher);
    EXPECT_EQ(catcher.seen, std::vector<std::string>{"CombatPauseDialog/help"})
        << "the second registration is in force";
}

TEST_F(HudMovieTest, TheDeveloperMenusNativesResolveOnlyUnderTheDevelopmentSetting) {
    // The last name is in lower case, so the check covers a lookup in a different case as well.
    const char* developer[] = {"NativeGetDebugInfo", "NativeCheatAccelerateTime", "NativeWinSpecialLottery",
                               "nativeskiptutorialbutton"};
    // Off first: registering again adds names and never takes one away.
    for (const char* setting : {"", "1"}) {
        setenv("FABLEMOOR_DEVELOPMENT", setting, 1);
        RegisterMenuNatives();
        RegisterHudNatives();
        unsetenv("FABLEMOOR_DEVELOPMENT");
        const bool development = *setting != '\0';
        for (const char* name : developer)
            EXPECT_EQ(plume::getBuiltinMember(plume::BUILTIN_OBJECT, plume::String(name), nullptr),
                      development)
                << name << " with the setting \"" << setting << "\"";
        // An ordinary native resolves in both passes, so a missing developer name cannot be put
        // down to a registration that did not run.
        EXPECT_TRUE(
            plume::getBuiltinMember(plume::BUILTIN_OBJECT, plume::String("NativeGetVolumes"), nullptr));
    }
}

} // namespace
