#pragma once

#include <cstdint>
#include <string>

// The tutorial's and the scripted modes' dialogs: the two character dialogs and the story dialog of the
// menu movie's prompt layer, the HUD's big tutorial window, the tutorial goal texts and the guide
// arrow. Each operation finds its clip by full path from its movie's root; a missing clip or movie
// makes it do nothing.

// The character dialog at the bottom ("menus_Prompt.DialogTuto") and at the top
// ("menus_Prompt.DialogTutoTop"). The top dialog's callback runs once the dialog is on screen.
using DialogShownCallback = void (*)();
void ShowTutorialDialog();
void ShowTutorialTopDialog(DialogShownCallback onShown);
void DisableTutorialDialog();
// Closes the top dialog only.
void HideTutorialDialogs();
// The texts pass through FormatHtmlFontTags into the dialog's HTML field.
void ShowTutorialText(const std::string& text);
void ShowTutorialTopText(const std::string& text);
void SetTutorialIcon(const char* picture);
void SetTutorialTopIcon(const char* picture);
void SetTutorialBackgroundFrame(int32_t frame);
void SetTutorialTopBackgroundFrame(int32_t frame);

// The story dialog of cut-scenes and combat, shown at once over any dialog.
void ShowStoryDialog(const std::string& text, const std::string& icon);
void HideStoryDialog();

// The HUD's big tutorial window.
void SetBigTutorialTitle(const std::string& text);
void SetBigTutorialText(const std::string& text);
void ShowBigTutorial();
void HideBigTutorial();

// The plain texts of the tutorial's goal panel in the HUD.
void SetTutorialGoalTitle(const std::string& text);
void SetTutorialGoalDescription(const std::string& text);
void SetTutorialGoalRewardText(const std::string& text);
void SetTutorialGoalTaskNumber1(const std::string& text);
void SetTutorialGoalTaskText1(const std::string& text);
void SetTutorialGoalTaskNumber2(const std::string& text);
void SetTutorialGoalTaskText2(const std::string& text);
void SetTutorialGoalTaskNumber3(const std::string& text);
void SetTutorialGoalTaskText3(const std::string& text);

// The HUD's guide arrow "tutoarrow"; the point is in screen pixels, the rotation in degrees.
void ShowTutorialArrow(float x, float y, float rotation);
void SetTutorialArrowPosition(float x, float y);
void HideTutorialArrow();
