/*
 * Shows, fills and hides the tutorial's dialogs, goal texts and arrow by addressing clips in two
 * movies. The prompt dialogs belong to the menu manager's movie, while the big tutorial, the goal
 * fields and the arrow belong to the HUD's. Each call finds its clip again by path, so no handle
 * outlives a call. Opening makes a clip visible and plays a label; closing a dialog only plays
 * another label and leaves the rest to the timeline.
 */
#include "engine/ui/TutorialDialogs.h"

#include "core/services/GameServices.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/Hud.h"
#include "engine/ui/MenuManager.h"
#include "engine/ui/TextFormatting.h"
#include "plume/fx/FlashFX.h"

namespace {

constexpr char kDialog[] = "menus_Prompt.DialogTuto";
constexpr char kTopDialog[] = "menus_Prompt.DialogTutoTop";
constexpr char kStoryDialog[] = "menus_Prompt.DialogStory";
// These suffixes are appended to a dialog's path, so the dialogs must keep the same child names:
// the text of the top one is at "menus_Prompt.DialogTutoTop.tuto_bg.tutoDialogText".
constexpr char kBackground[] = ".tuto_bg";
constexpr char kDialogText[] = ".tuto_bg.tutoDialogText";
constexpr char kDialogIcon[] = ".tuto_bg.icon";
constexpr char kBigTutorial[] = "big_tutorial";
constexpr char kBigTutorialTitle[] = "big_tutorial.big_tuto.tf_title";
constexpr char kBigTutorialParagraph[] = "big_tutorial.big_tuto.tf_paragraph";
constexpr char kArrow[] = "tutoarrow";
constexpr char kOpenLabel[] = "activated";
constexpr char kCloseLabel[] = "disabled";
constexpr char kBigOpenLabel[] = "show";
constexpr char kBigCloseLabel[] = "hidden";
constexpr char kLoadIcon[] = "loadIcon";
constexpr char kRotation[] = "_rotation";
// The scripts place the arrow in screen pixels, the movie in twips.
constexpr float kTwipsPerPixel = 20.0f;

plume::CharacterHandle find(plume::FlashFX* movie, const std::string& path) {
    return movie ? movie->find(path.c_str()) : plume::CharacterHandle();
}

// Gives an empty handle when the services, the menu manager or its movie is absent.
plume::CharacterHandle menuClip(const std::string& path) {
    GameServices* game = GameServices::Get();
    MenuManager* menus = game ? game->GetMenuManager() : nullptr;
    return find(menus ? menus->GetMovie() : nullptr, path);
}

plume::CharacterHandle hudClip(const std::string& path) {
    Hud* hud = GetGameHud();
    return find(hud ? hud->GetMovie() : nullptr, path);
}

// A dialog comes up on its opening label and goes on its closing one; its timeline does the rest.
void openDialog(plume::CharacterHandle dialog, const char* label) {
    // Visibility is set first because the opening label alone would play on a clip that may still
    // be hidden.
    dialog.setVisible(true);
    dialog.gotoAndPlay(label);
}

// The text is taken by value since the style codes are replaced in place; the caller's string
// stays as it was.
void setHtml(const std::string& path, std::string text) {
    FormatHtmlFontTags(text);
    menuClip(path).setHtmlText(text.c_str());
}

void loadIcon(const std::string& path, const char* picture) {
    // A null picture becomes an empty string, so the clip's method is still called with one
    // argument.
    const plume::ASValue name(picture ? picture : "");
    menuClip(path).invokeMethod(kLoadIcon, &name, 1);
}

// Set as plain text: unlike the dialog texts, style codes are not converted here.
void setHudText(const char* path, const std::string& text) {
    hudClip(path).setText(text.c_str());
}

// An x of 100 pixels becomes 2000 twips.
void placeArrow(plume::CharacterHandle& arrow, float x, float y) {
    arrow.setPosition(plume::Point(x * kTwipsPerPixel, y * kTwipsPerPixel));
}

} // namespace

void ShowTutorialDialog() {
    openDialog(menuClip(kDialog), kOpenLabel);
}

void ShowTutorialTopDialog(DialogShownCallback onShown) {
    openDialog(menuClip(kTopDialog), kOpenLabel);
    // Called as soon as the opening label has been started, not when its animation ends. A null
    // callback is allowed.
    if (onShown) onShown();
}

void DisableTutorialDialog() {
    menuClip(kDialog).gotoAndPlay(kCloseLabel);
}

// Acts on the top dialog alone; DisableTutorialDialog and HideStoryDialog close the other two.
void HideTutorialDialogs() {
    menuClip(kTopDialog).gotoAndPlay(kCloseLabel);
}

void ShowTutorialText(const std::string& text) {
    setHtml(std::string(kDialog) + kDialogText, text);
}

void ShowTutorialTopText(const std::string& text) {
    setHtml(std::string(kTopDialog) + kDialogText, text);
}

void SetTutorialIcon(const char* picture) {
    loadIcon(std::string(kDialog) + kDialogIcon, picture);
}

void SetTutorialTopIcon(const char* picture) {
    loadIcon(std::string(kTopDialog) + kDialogIcon, picture);
}

// Stops on the given frame, so the background keeps that look until another frame is set.
void SetTutorialBackgroundFrame(int32_t frame) {
    menuClip(std::string(kDialog) + kBackground).gotoFrameAndStop(frame);
}

void SetTutorialTopBackgroundFrame(int32_t frame) {
    menuClip(std::string(kTopDialog) + kBackground).gotoFrameAndStop(frame);
}

// Text and icon are set before the dialog opens, so its opening animation does not start with the
// previous story's content.
void ShowStoryDialog(const std::string& text, const std::string& icon) {
    setHtml(std::string(kStoryDialog) + kDialogText, text);
    loadIcon(std::string(kStoryDialog) + kDialogIcon, icon.c_str());
    openDialog(menuClip(kStoryDialog), kOpenLabel);
}

void HideStoryDialog() {
    menuClip(kStoryDialog).gotoAndPlay(kCloseLabel);
}

void SetBigTutorialTitle(const std::string& text) {
    setHudText(kBigTutorialTitle, text);
}

void SetBigTutorialText(const std::string& text) {
    setHudText(kBigTutorialParagraph, text);
}

// Only opens the clip; the title and paragraph come from their own setters and keep their last
// values otherwise.
void ShowBigTutorial() {
    openDialog(hudClip(kBigTutorial), kBigOpenLabel);
}

void HideBigTutorial() {
    hudClip(kBigTutorial).gotoAndPlay(kBigCloseLabel);
}

// The goal fields are addressed by bare names, directly from the root of the HUD movie, and not
// under a dialog's path.
void SetTutorialGoalTitle(const std::string& text) {
    setHudText("txtutotitle", text);
}

void SetTutorialGoalDescription(const std::string& text) {
    setHudText("txdescript", text);
}

void SetTutorialGoalRewardText(const std::string& text) {
    setHudText("txtutoreward", text);
}

// Each of the three tasks has separate number and text fields, so changing one leaves the other as
// it was.
void SetTutorialGoalTaskNumber1(const std::string& text) {
    setHudText("txtutogoalnum1", text);
}

void SetTutorialGoalTaskText1(const std::string& text) {
    setHudText("txtutogoal1", text);
}

void SetTutorialGoalTaskNumber2(const std::string& text) {
    setHudText("txtutogoalnum2", text);
}

void SetTutorialGoalTaskText2(const std::string& text) {
    setHudText("txtutogoal2", text);
}

void SetTutorialGoalTaskNumber3(const std::string& text) {
    setHudText("txtutogoalnum3", text);
}

void SetTutorialGoalTaskText3(const std::string& text) {
    setHudText("txtutogoal3", text);
}

// Rotation and position are set before the arrow is shown, so it does not appear at its previous
// place first.
void ShowTutorialArrow(float x, float y, float rotation) {
    plume::CharacterHandle arrow = hudClip(kArrow);
    arrow.setMember(kRotation, plume::ASValue(rotation));
    placeArrow(arrow, x, y);
    arrow.setVisible(true);
    arrow.setEnabled(true);
}

// Moves the arrow without touching its rotation or visibility, so a hidden arrow stays hidden.
void SetTutorialArrowPosition(float x, float y) {
    plume::CharacterHandle arrow = hudClip(kArrow);
    placeArrow(arrow, x, y);
}

void HideTutorialArrow() {
    plume::CharacterHandle arrow = hudClip(kArrow);
    arrow.setVisible(false);
    // Undoes both switches of ShowTutorialArrow, leaving the arrow disabled as well as invisible.
    arrow.setEnabled(false);
}
