/*
 * Pays a price from the hard or soft currency account, chosen at compile time by the template's
 * kind, and shows the cost in the HUD.
 */
#include "game/economy/Payments.h"

#include "engine/ui/GameUi.h"
#include "engine/ui/Hud.h"
#include "game/economy/PlayerProfile.h"

template <AccountKind Kind> CurrencyAccount& CurrencyPayment<Kind>::Account() const {
    return Kind == AccountKind::HardCurrency ? profile_->hardAccount : profile_->softAccount;
}

template <AccountKind Kind> bool CurrencyPayment<Kind>::CanAfford() const {
    return Account().GetBalance() >= GetAmount();
}

template <AccountKind Kind> bool CurrencyPayment<Kind>::Pay(const lumora::core::vector3df& position) {
    if (!CanAfford()) return false;
    Account().Spend(GetAmount()); // a price of 0 takes nothing but is still shown
    const FloatingTextKind text =
        Kind == AccountKind::HardCurrency ? FloatingTextKind::HardCurrency : FloatingTextKind::SoftCurrency;
    if (Hud* hud = GetGameHud()) hud->GetFloatingTexts().Spawn(text, position, -GetAmount());
    return true;
}

// The header declares both kinds extern, so their code is generated here; another kind needs its
// own line in both places.
template class CurrencyPayment<AccountKind::HardCurrency>;
template class CurrencyPayment<AccountKind::SoftCurrency>;
