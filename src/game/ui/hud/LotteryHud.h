#pragma once

#include <string>

// The gift lottery's screen, the HUD clip "lottery": its message box, its card and its quit button.
// A missing movie or clip makes each operation do nothing.

// The text goes into the message box as HTML, and the lottery is shown with its message.
void ShowLotteryMessage(const std::string& text);
void HideLotteryMessage();
// The shop item's card; an item of the lottery's card category also shows the last gift's amount.
void ShowLotteryCard(const std::string& itemId);
void HideLotteryCard();
void SetLotteryQuitButtonVisible(bool visible);
// The home island switches to the lottery mode while its lottery is enabled.
void EnterLotteryMode();
// Another screen takes the lottery's place: its script hears that the visit ends ("LotteryQuit", as
// from the quit button) and the HUD leaves the lottery.
void EndLotteryVisit();
