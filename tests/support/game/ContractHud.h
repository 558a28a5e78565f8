#pragma once

#include "support/ContractMovie.h"
#include "support/PlumeRecordingHost.h"

#include <algorithm>
#include <string>
#include <vector>

class Hud;
class MenuManager;

namespace gametest {

// The clips of the HUD that the game's glue drives in these tests: bars, buttons, dialogs and fields
// with the labels, frames and methods the glue uses.
constexpr int kXpBarFrames = 101; // one a percent
constexpr int kTutorialBackgrounds = 3;

inline testsupport::ContractClip calling(testsupport::ContractClip clip, std::vector<std::string> methods) {
    clip.methods = std::move(methods);
    return clip;
}

inline testsupport::ContractClip contractMethods(const std::string& path, std::vector<std::string> methods) {
    return calling(testsupport::contractClip(path), std::move(methods));
}

inline testsupport::ContractClip framed(testsupport::ContractClip clip, int frames) {
    clip.frames = frames;
    return clip;
}

inline std::vector<testsupport::ContractClip> gameHudClips() {
    using testsupport::contractClip;
    using testsupport::contractField;
    const std::vector<std::string> dialog = {"disabled", "activated", "show", "hide"};
    return {
        contractClip("containerCare.TopBar.btn_xp", {"idle", "activated"}),
        framed(contractClip("containerCare.TopBar.btn_xp.xp"), kXpBarFrames),
        contractField("containerCare.TopBar.btn_xp.tf"),
        contractClip("containerCare.TopBar.btn_crystals.plus_btn", {"idle", "blinking"}),
        contractClip("containerCare.TopBar.btn_gold.plus_btn", {"idle", "blinking"}),
        contractClip("bottomBar.btn_menu.highlight"),
        contractClip("bottomBar.btn_menu", {"idle", "init"}),
        contractMethods("containerCare", {"resizeHUD", "refreshStrings"}),
        calling(contractClip("bottomBar.goal", {"idle", "init"}), {"refresh", "refreshFrame"}),
        contractMethods("DialogGoal.goals", {"onPopulate"}),
        calling(contractClip("achievementShare", {"idle", "show", "hide"}), {"enableShare"}),
        contractClip("control_buttons"),
        contractClip("monster_info.levelUpMsg", dialog),
        contractClip("monster_info.levelUpShare", dialog),
        contractClip("monster_info.monsterBar.skip"),
        contractClip("monster_info.monsterBar.miniShop.item0.highlight"),
        contractClip("monster_info.customizeName"),
        contractField("monster_info.customizeName.tf_name"),
        contractClip("menus_Prompt.DialogTuto", dialog),
        contractClip("menus_Prompt.DialogTutoTop", dialog),
        framed(contractClip("menus_Prompt.DialogTutoTop.tuto_bg"), kTutorialBackgrounds),
        contractField("menus_Prompt.DialogTutoTop.tuto_bg.tutoDialogText"),
        contractClip("DialogGoal", dialog),
        contractField("menu_purchase.confirm1.label"),
        contractField("menu_purchase.confirm2.label"),
        contractMethods("bottomBar", {"openingMenu", "menuHighlight", "changeMode", "checkForClosingMenu"}),
        contractMethods("monster_info", {"setMonster"}),
        contractMethods("monster_info.monsterBar.miniShop", {"collapse"}),
        contractClip("DialogRewards", dialog),
        contractMethods("DialogRewards.rewards", {"onPopulate"}),
        contractMethods("menu_hardCashShop", {"open"}),
        contractMethods("menu_options", {"setHelp"}),
        contractMethods("ShopMenu", {"open"}),
        contractMethods("shop_all", {"indexToStartAtInShop"}),
        contractMethods("BagMenu", {"open"}),
        contractMethods("menu_neighbours", {"loginAndOpen"}),
    };
}

// The game's HUD clips with a test's own added; a path both list keeps the methods of both.
inline std::vector<testsupport::ContractClip>
gameHudClipsWith(const std::vector<testsupport::ContractClip>& extra) {
    std::vector<testsupport::ContractClip> clips = gameHudClips();
    for (const testsupport::ContractClip& clip : extra) {
        auto same = std::find_if(clips.begin(), clips.end(), [&](const testsupport::ContractClip& held) {
            return held.path == clip.path;
        });
        if (same == clips.end())
            clips.push_back(clip);
        else
            same->methods.insert(same->methods.end(), clip.methods.begin(), clip.methods.end());
    }
    return clips;
}

// The game's HUD clips with the world clip of the pool that the floating widgets show themselves on.
inline std::vector<testsupport::ContractClip> worldClipHudClips() {
    return gameHudClipsWith({testsupport::contractClip("swfanim_container.swfanim_monsterinfo"),
                             testsupport::contractClip("swfanim_container.swfanim_monsterinfo.icon")});
}

// The player started on a recording host that serves a contract movie as the HUD's file. The HUD it
// makes belongs to the caller and must go before this scope, which stops the player.
class ContractHud {
public:
    ContractHud();
    ~ContractHud();
    ContractHud(const ContractHud&) = delete;
    ContractHud& operator=(const ContractHud&) = delete;

    Hud* Make(const std::vector<testsupport::ContractClip>& clips = gameHudClips());
    // The menu manager on a contract root menu movie.
    MenuManager* MakeMenus(const std::vector<testsupport::ContractClip>& clips);
    // What the movie's methods recorded, in order.
    static std::vector<std::string> Calls(const Hud& hud);
    // A member of an object argument of a recorded call, as text.
    static std::string CallMember(const Hud& hud, int call, int argument, const char* member);
    // The player's host, for files of the test's own bytes.
    testsupport::PlumeRecordingHost& Host() { return host_; }

private:
    testsupport::PlumeRecordingHost host_;
};

} // namespace gametest
