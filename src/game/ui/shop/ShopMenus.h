#pragma once

#include <cstdint>
#include <string>
#include <vector>

class MovieRecord;
class ShopItem;

// The shop's menu glue: item flags, highlights and the texts of the shop dialogs.

// How much hard (else soft) currency the player lacks for `count` of the item, in the language's text
// kShortOfHardCurrencyText or kShortOfSoftCurrencyText, with the amount and the item's name in their fields.
// Empty when neither price is positive.
std::string FormatMissingCurrencyText(const ShopItem& item, int32_t count);

// Item flags through the game's shop; unknown ids change nothing.
void ShopSetItemFlag(const std::string& id);
void ShopClearItemFlag(const std::string& id);
void ShopSetAllItemFlags();
void ShopClearAllItemFlags();
// Unlocks every item of the player's level or below.
void ClearShopLevelFlags();
void UnlockShopCategory(const std::string& categoryId);
void SetShopItemHighlight(const std::string& id, bool on);
void SetShopItemInfoHighlight(const std::string& id, bool on);
// Clears the catalogue's highlights, then tells the shop movie, if it is loaded.
void RemoveAllShopHighlights();

// The shop movie opens on the category and tab; true when it loaded (the shop timer then runs and the
// HUD takes no input until the movie reports it loaded).
bool OpenShopMenu(const std::string& category, int32_t tab);
const std::string& GetRequestedShopCategory();
int32_t GetRequestedShopTab();
bool IsShopAllOnStack();
// The hard-currency shop on a currency tab with a description (empty: the default text). A shop not yet
// shown takes origin 2 when tracked, else 1; true when its movie loaded.
bool OpenHardCashShop(bool track, int32_t currency, const std::string& description);
// Closes it: origin 0, the shop timer stopped unless the shop is shown, a busy overlay it had hidden.
void CloseHardCashShop();

// Controls of the shop movie the tutorial switches.
void SetShopTopBarEnabled(bool enabled);
void SetShopBuyMoneyEnabled(bool enabled);
void SetShopQuitEnabled(bool enabled);
void SetShopCategoryListEnabled(bool enabled);
// The buy-money buttons of the shop and of the hard-currency shop show only while the ad service
// offers free cash; the shops refresh them when their movies have loaded.
void RefreshShopBuyMoneyButton();
void RefreshHardCashShopBuyMoneyButton();

// The purchase confirmation: its content (the price grouped for the language), then the menu.
MovieRecord BuildShopConfirm(const std::string& description, int32_t price, int32_t currency,
                             const std::string& uid, const std::string& origin);
void FillShopConfirm(const std::string& description, int32_t price, int32_t currency, const std::string& uid,
                     const std::string& origin);
void ShowShopConfirm(const std::string& description, int32_t price, int32_t currency, const std::string& uid,
                     const std::string& origin);
void HideShopConfirm();

void ShowFreeCashPrompt();
void HideFreeCashPrompt();
void SetFollowTwitterEnabled(bool enabled);
void SetFollowFacebookEnabled(bool enabled);
// The alert of a free-cash offer the ad view shows: the localized text (a string id) without a title.
void ShowFreeCashAlert(uint32_t textId);

// The land expansion's two prices, the first in soft and the second in hard currency.
void ShowLandExpansionPurchase(int32_t firstPrice, int32_t secondPrice);
void HideLandExpansionPurchase();

// The lottery's chest prompt: waiting (for waitSeconds, also as the countdown's text), then the silver
// and gold draws' prices.
std::vector<MovieRecord> BuildChestPrompt(int32_t waitSeconds);
void FillChestPrompt(int32_t waitSeconds);
// The chest prompt queued among the menus' dialogs.
void ShowChestPrompt();
// The chest prompt out of the pop-up queue.
void CloseChestPrompt();

// The HUD's plus buttons of the two balances blink, or stand still on their first frame.
void BlinkSoftCurrencyPlusButton();
void BlinkHardCurrencyPlusButton();
void StopSoftCurrencyPlusButton();
void StopHardCurrencyPlusButton();
