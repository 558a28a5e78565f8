/*
 * Maps the command names used by tutorial records to functions that build command objects. Create
 * looks a name up and passes the three text parameters to the creator, which parses those its
 * shape needs and binds them to an action; the action itself runs only when the command is
 * executed. The creators are templates over the action, so one function per argument shape serves
 * many names. Small adapters reshape the actions whose signatures do not fit a command class.
 */
#include "game/goals/RequirementParameters.h"
#include "game/tutorial/TutorialActions.h"
#include "game/tutorial/TutorialCommands.h"

namespace {

using Registry = std::map<std::string, TutorialCommandFactory::TutorialCommandCreator>;

// The action is a template argument, not a captured value, so each instantiation is an ordinary
// function that fits the registry's plain function pointer type. All three parameters are ignored.
template <void (*Action)()>
std::unique_ptr<TutorialCommand> Plain(const std::string&, const std::string&, const std::string&) {
    return std::make_unique<PlainTutorialCommand>(Action);
}

// The flag is read when the command is made, so executing it repeatedly passes the same value each
// time.
template <void (*Action)(bool)>
std::unique_ptr<TutorialCommand> WithFlag(const std::string& p1, const std::string&, const std::string&) {
    return std::make_unique<BoolTutorialCommand>(Action, requirements::ReadFlag(p1));
}

template <void (*Action)(int32_t)>
std::unique_ptr<TutorialCommand> WithNumber(const std::string& p1, const std::string&, const std::string&) {
    return std::make_unique<IntTutorialCommand>(Action, requirements::ReadInt(p1));
}

// The number comes from the first parameter and the flag from the second. For HIGHLIGHT_MINISHOP,
// number 2 with the flag set highlights the clip "item1".
template <void (*Action)(int32_t, bool)>
std::unique_ptr<TutorialCommand> WithNumberAndFlag(const std::string& p1, const std::string& p2,
                                                   const std::string&) {
    return std::make_unique<IntBoolTutorialCommand>(Action, requirements::ReadInt(p1),
                                                    requirements::ReadFlag(p2));
}

// The action type takes its string by value, as StringTutorialCommand::Action does. A function
// taking a const reference has a different type and cannot be the template argument, hence the
// adapters below.
template <void (*Action)(std::string)>
std::unique_ptr<TutorialCommand> WithText(const std::string& p1, const std::string&, const std::string&) {
    return std::make_unique<StringTutorialCommand>(Action, p1);
}

template <void (*Action)(std::string, bool)>
std::unique_ptr<TutorialCommand> WithTextAndFlag(const std::string& p1, const std::string& p2,
                                                 const std::string&) {
    return std::make_unique<StringBoolTutorialCommand>(Action, p1, requirements::ReadFlag(p2));
}

// The actions in the shapes the command classes call.
void OpenPlainDialog() {
    // The two flags are top and closeable; the four adapters cover their four combinations, so the
    // records need no parameters for them.
    tutorial::OpenDialog(false, false);
}
void OpenCloseableDialog() {
    tutorial::OpenDialog(false, true);
}
void OpenPlainTopDialog() {
    tutorial::OpenDialog(true, false);
}
void OpenCloseableTopDialog() {
    tutorial::OpenDialog(true, true);
}

// Fixing the button at compile time turns a two-argument action into one that takes only a flag:
// EnableBottomBarButton<3> calls SetBottomBarButtonEnabled(3, on).
template <int32_t Button> void EnableBottomBarButton(bool on) {
    tutorial::SetBottomBarButtonEnabled(Button, on);
}

template <int32_t Button> void HighlightBottomBarButton(bool on) {
    tutorial::HighlightBottomBarButton(Button, on);
}

void SelectShopCategory(std::string name) {
    tutorial::SelectShopCategory(name);
}
void EnableShopItem(std::string name, bool on) {
    tutorial::EnableShopItem(name, on);
}
void HighlightShopItem(std::string name, bool on) {
    tutorial::HighlightShopItem(name, on);
}
void HighlightObject(std::string name, bool on) {
    tutorial::HighlightObject(name, on);
}
void PlayCinematic(std::string name) {
    tutorial::PlayCinematic(name);
}
void SetDialogIcon(std::string name) {
    tutorial::SetDialogIcon(name);
}

// Positions in the bottom bar's button list in TutorialActions.cpp, where 2 is "story", 3 is
// "shop" and 4 is "edit". Reordering that list without changing these would switch the wrong
// button.
constexpr int32_t kStoryButton = 2;
constexpr int32_t kShopButton = 3;
constexpr int32_t kEditButton = 4;

// To add a command, pair its name with the creator that matches its action's signature; a mismatch
// does not compile. Assigning a name twice would silently keep the later creator.
Registry registered() {
    Registry names;
    names["OPENDIALOG"] = &Plain<OpenPlainDialog>;
    names["CLOSEDIALOG"] = &Plain<tutorial::CloseDialog>;
    names["ENABLE_MENUBUTTON"] = &WithFlag<tutorial::EnableMenuButton>;
    names["HIGHLIGHT_MENUBUTTON"] = &WithFlag<tutorial::HighlightMenuButton>;
    names["ENABLE_SHOPBUTTON"] = &WithFlag<EnableBottomBarButton<kShopButton>>;
    names["HIGHLIGHT_SHOPBUTTON"] = &WithFlag<HighlightBottomBarButton<kShopButton>>;
    names["OPENSHOP_CATEGORY"] = &WithText<SelectShopCategory>;
    names["ENABLE_SHOPITEM"] = &WithTextAndFlag<EnableShopItem>;
    names["HIGHLIGHT_SHOPITEM"] = &WithTextAndFlag<HighlightShopItem>;
    names["OPENCLOSEABLEDIALOG"] = &Plain<OpenCloseableDialog>;
    names["ENABLE_ZOOMMODE"] = &WithFlag<tutorial::SetZoomModeEnabled>;
    names["HIGHLIGHTOBJECT"] = &WithTextAndFlag<HighlightObject>;
    names["HIGHLIGHT_MINISHOP"] = &WithNumberAndFlag<tutorial::HighlightMiniShop>;
    names["ADD_CRYSTALS"] = &WithNumber<tutorial::AddCrystals>;
    names["ENABLE_EXITCARE"] = &WithFlag<tutorial::EnableExitCare>;
    names["HIGHLIGHT_EXITCARE"] = &WithFlag<tutorial::HighlightExitCare>;
    names["ENABLE_MOVEMONSTER"] = &WithFlag<tutorial::SetWorldInteractionEnabled>;
    // The world button of the records is the bar's "story" button.
    names["ENABLE_WORLDBUTTON"] = &WithFlag<EnableBottomBarButton<kStoryButton>>;
    names["HIGHLIGHT_WORLDBUTTON"] = &WithFlag<HighlightBottomBarButton<kStoryButton>>;
    names["GRAPHML_RESUME"] = &Plain<tutorial::ResumeCombatTutorial>;
    names["OPENDIALOGTOP"] = &Plain<OpenPlainTopDialog>;
    names["CLOSEDIALOGTOP"] = &Plain<tutorial::CloseDialogTop>;
    names["OPENCLOSEABLEDIALOGTOP"] = &Plain<OpenCloseableTopDialog>;
    names["SHOW_CAREICONS"] = &WithFlag<tutorial::ShowCareIcons>;
    names["ENABLE_GOALBUTTON"] = &WithFlag<tutorial::EnableGoalButton>;
    names["HIGHLIGHT_GOALBUTTON"] = &WithFlag<tutorial::HighlightGoalButton>;
    names["HIGHLIGHT_POWERUP"] = &WithFlag<tutorial::HighlightPowerup>;
    names["HIGHLIGHT_CRITICALHIT"] = &WithFlag<tutorial::HighlightCriticalHit>;
    // These two switch the whole interface, so order matters within a step: a command enabling a
    // single button has to come after DISABLE_ALL, which would otherwise turn it off again.
    names["DISABLE_ALL"] = &Plain<tutorial::DisableAll>;
    names["ENABLE_ALL"] = &Plain<tutorial::EnableAll>;
    names["ENABLE_CAMERAPANNING"] = &WithFlag<tutorial::SetCameraControlEnabled>;
    // Build mode is controlled only through the bar's "edit" button here; no mode is entered or
    // left.
    names["ENABLE_BUILDMODE"] = &WithFlag<EnableBottomBarButton<kEditButton>>;
    names["INIT_TUTORIAL_COMBAT"] = &Plain<tutorial::StartTutorialCombat>;
    names["START_GOALS"] = &Plain<tutorial::StartGoals>;
    names["PAUSE_NEEDTIME"] = &WithFlag<tutorial::PauseNeedTime>;
    names["PLAY_CINEMATIC"] = &WithText<PlayCinematic>;
    names["SET_CAM_TO_TARGETCAM"] = &Plain<tutorial::ResetCamera>;
    names["SHOW_HUD"] = &WithFlag<tutorial::ShowHud>;
    names["ENABLE_CLOSEMAP"] = &WithFlag<tutorial::EnableCloseMap>;
    names["ENABLE_STARTMISSIONBUTTON"] = &WithFlag<tutorial::EnableStartMission>;
    names["ENABLE_AUTOMATIC_REWARD_PIKING"] = &WithFlag<tutorial::SetAutomaticRewardPicking>;
    names["SHOW_PUSH_NOTIFICATION_DIALOG"] = &Plain<tutorial::ShowPushNotificationDialog>;
    names["HIGHLIGHT_CLOSEMAP"] = &WithFlag<tutorial::HighlightCloseMap>;
    // Despite its name this sets the tutorial mode of the running sequence and highlights no clip
    // itself.
    names["HIGHLIGHT_MONSTERSELECT"] = &WithFlag<tutorial::SetTutorialMode>;
    names["SET_TUTO_DIALOG_ICON"] = &WithText<SetDialogIcon>;
    return names;
}

// Filled once, on first use, and never changed.
const Registry& Names() {
    static const Registry registry = registered();
    return registry;
}

} // namespace

std::unique_ptr<TutorialCommand> TutorialCommandFactory::Create(const std::string& name,
                                                                const std::string& p1, const std::string& p2,
                                                                const std::string& p3) const {
    // An unknown name gives null, so the caller must test the result before executing it. All
    // three parameters are handed on, though no creator registered here reads the third.
    const auto found = Names().find(name);
    return found == Names().end() ? nullptr : found->second(p1, p2, p3);
}

const std::map<std::string, TutorialCommandFactory::TutorialCommandCreator>&
TutorialCommandFactory::GetRegistry() {
    // The reference stays valid until the program shuts down, since the table is a local static.
    return Names();
}
