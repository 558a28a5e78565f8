/*
 * Gives the lottery script its native functions: a table pairs each script name with a function,
 * and RegisterLotteryApi registers them all with the state machine as their context. The functions
 * that animate the boat, the bell or the camera cast that context back and call the machine; the
 * others ignore it and go to the Lottery singleton, the player's account, tracking or posted UI
 * commands. Arguments come in through helpers that tolerate missing ones, and answers go back
 * through ScriptResult. The price of a paid draw is taken by CheckIfEnoughResource, so the
 * script's order of calls decides when the player pays.
 */
#include "game/scriptedmodes/lottery/LotteryApi.h"

#include "core/constants/ConstantsTable.h"
#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/localization/LocalizationService.h"
#include "core/localization/TextId.h"
#include "core/services/GameServices.h"
#include "engine/gameLoader/TrackingActions.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/templates/EntityTemplate.h"
#include "game/data/ManagerRegistry.h"
#include "game/economy/Lottery.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/Shop.h"
#include "game/economy/ShopItem.h"
#include "game/scriptedmodes/lottery/LotteryStateMachine.h"
#include "game/scripting/ScriptFunctionRegistry.h"
#include "game/scripting/ScriptLists.h"
#include "game/uilink/UiCommands.h"

#include <string>

namespace {

constexpr int32_t kFreeLevel = 0;
constexpr int32_t kSilverLevel = 1;
constexpr int32_t kGoldLevel = 2;
constexpr uint32_t kPayForBoatText = TextId(kMenusTexts, 139);
constexpr uint32_t kPayForBoatAcceptText = TextId(kMenusTexts, 140);
constexpr uint32_t kPayForBoatRefuseText = TextId(kMenusTexts, 141);
constexpr uint32_t kGiftConfirmationText = TextId(kMenusTexts, 196);
constexpr int32_t kHardCurrencyTab = 1;

// The context must be a void* made from a LotteryStateMachine pointer. The class has two bases, so
// a void* made from a pointer to one of them could hold another address, and this cast would not
// correct it.
LotteryStateMachine& MachineOf(void* context) {
    return *static_cast<LotteryStateMachine*>(context);
}

// Missing arguments read as 0, false and empty: the script gets no error for them.
int32_t IntArg(ScriptArgs& args, size_t index) {
    return index < args.Count() ? int32_t(args.Get(index).AsNumber()) : 0;
}

bool BoolArg(ScriptArgs& args, size_t index) {
    return index < args.Count() && args.Get(index).AsBool();
}

std::string TextArg(ScriptArgs& args, size_t index) {
    return index < args.Count() ? args.GetText(index) : std::string();
}

// Without the services or the localization the text is empty, so a dialog is still posted, only
// with blank texts.
std::string Text(uint32_t id) {
    GameServices* game = GameServices::Get();
    LocalizationService* texts = game ? game->GetLocalizationService() : nullptr;
    return texts ? texts->GetString(id) : std::string();
}

// Bound to names the script may call but that need no work here, such as API_PauseGame: the call
// succeeds and adds no result.
void IgnoreLotteryCall(ScriptArgs&, ScriptResult&, void*) {}

// The first argument is the constants entry that names the clip, the second the loop flag; a call
// without arguments plays entry 0 once through. The ring is tracked even when the world has no
// bell, because PlayBellClip does not report whether it found one.
void PlayBellAnimation(ScriptArgs& args, ScriptResult&, void* context) {
    MachineOf(context).PlayBellClip(IntArg(args, 0), BoolArg(args, 1));
    TrackingEvents::TrackUiAction(kLotteryBellAction);
}

void PlayBoatAnimation(ScriptArgs& args, ScriptResult&, void* context) {
    MachineOf(context).PlayBoatClip(IntArg(args, 0), BoolArg(args, 1));
}

void PlayCameraAnimation(ScriptArgs& args, ScriptResult&, void* context) {
    MachineOf(context).PlayCameraClip(IntArg(args, 0));
}

void CheckIfPlayerHasFreePick(ScriptArgs&, ScriptResult& result, void*) {
    result.AddBool(Lottery::GetInstance().HasFreePick());
}

int32_t DrawPrice(int32_t level) {
    if (level == kFreeLevel) return 0;
    // Every level other than 0 and 1 takes the gold price.
    const ConstantId entry = level == kSilverLevel ? ConstantId::SilverDrawPrice : ConstantId::GoldDrawPrice;
    return ConstantsTable::GetInstance().Get(entry).GetInt();
}

// This pays as well as checks, so each successful call for a paid level charges again. With a
// price of 30 and a balance of 50 it spends 30 and answers true; with a balance of 20 it spends
// nothing, sends no event and answers false.
void CheckIfEnoughResource(ScriptArgs& args, ScriptResult& result, void*) {
    const int32_t level = IntArg(args, 0);
    const int32_t price = DrawPrice(level);
    GameServices* game = GameServices::Get();
    game::player::PlayerProfile* profile = game ? game->GetPlayerProfile() : nullptr;
    // Without a profile the balance counts as 0: a draw with a price is refused, while the free
    // one still passes, as 0 <= 0.
    const int32_t balance = profile ? profile->hardAccount.GetBalance() : 0;
    // The lower bound on the price keeps free draws out of the spending branch. It also guards the
    // pointer below: a missing profile gives balance 0, which can't reach a price of 1 or more.
    if (price >= 1 && balance >= price) {
        profile->hardAccount.Spend(price);
        if (level == kGoldLevel) RequirementEvent::Send(kLotteryPlayRequirement, "GOLD");
        if (level == kSilverLevel) RequirementEvent::Send(kLotteryPlayRequirement, "SILVER");
    } else if (level == kFreeLevel) {
        RequirementEvent::Send(kLotteryPlayRequirement, "FREE");
    }
    // Uses the balance read before Spend. A draw that takes the whole account, 30 of 30, still
    // answers true; reading the balance again here would give 0 and refuse a draw already paid
    // for.
    result.AddBool(price <= balance);
}

void ShowLotteryDialogPayForBoat(ScriptArgs&, ScriptResult&, void*) {
    // The prompt takes raw character pointers, so the texts are held in locals that live until
    // PostCommand has returned.
    const std::string message = Text(kPayForBoatText);
    const std::string accept = Text(kPayForBoatAcceptText);
    const std::string refuse = Text(kPayForBoatRefuseText);
    PostCommand(
        uicommand::ShowGenericPrompt{"", message.c_str(), accept.c_str(), refuse.c_str(), nullptr, nullptr});
}

void ShowLotteryGiftConfirmation(ScriptArgs&, ScriptResult&, void*) {
    PostCommand(uicommand::ShowLotteryMessage{Text(kGiftConfirmationText)});
}

void HideLotteryGiftConfirmation(ScriptArgs&, ScriptResult&, void*) {
    PostCommand(uicommand::HideLotteryMessage{});
}

void ShowLotteryDialogChooseLevel(ScriptArgs&, ScriptResult&, void*) {
    // The waiting time is posted ahead of the prompt that displays it. LotteryMode::Update posts
    // the same command again after a resume.
    PostCommand(uicommand::FillChestPrompt{Lottery::GetInstance().GetSecondsToFreePick()});
    PostCommand(uicommand::ShowChestPrompt{});
}

void ShowHardCurrencyStore(ScriptArgs&, ScriptResult&, void*) {
    PostCommand(uicommand::OpenHardCashShop{true, kHardCurrencyTab, std::string()});
}

void ShowQuitButton(ScriptArgs&, ScriptResult&, void*) {
    PostCommand(uicommand::SetLotteryQuitButtonVisible{true});
}

void HideQuitButton(ScriptArgs&, ScriptResult&, void*) {
    PostCommand(uicommand::SetLotteryQuitButtonVisible{false});
}

void ShowTopBar(ScriptArgs&, ScriptResult&, void*) {
    PostCommand(uicommand::SetTopBarVisible{true});
}

void HideTopBar(ScriptArgs&, ScriptResult&, void*) {
    PostCommand(uicommand::SetTopBarVisible{false});
}

void ShowBellReadyToRingFx(ScriptArgs&, ScriptResult&, void* context) {
    MachineOf(context).ShowBellReadyFx();
}

void HideBellReadyToRingFx(ScriptArgs&, ScriptResult&, void* context) {
    MachineOf(context).HideBellReadyFx();
}

void PickGift(ScriptArgs& args, ScriptResult& result, void*) {
    result.AddString(Lottery::GetInstance().PickGift(IntArg(args, 0)).c_str());
}

void ShowCard(ScriptArgs& args, ScriptResult&, void*) {
    PostCommand(uicommand::ShowLotteryCard{TextArg(args, 0)});
}

void HideCard(ScriptArgs&, ScriptResult&, void*) {
    PostCommand(uicommand::HideLotteryCard{});
}

// The tracking code of a template kind; 0 for a kind that is not recorded.
int32_t TrackingCode(int32_t kind) {
    switch (kind) {
    case ManagerRegistry::TK_NEED:
        return 29297;
    case ManagerRegistry::TK_POWERUP:
        return 29299;
    case ManagerRegistry::TK_MONSTER:
        return 24881;
    case ManagerRegistry::TK_HABITAT:
        return 24882;
    case ManagerRegistry::TK_DECORATION:
        return 24883;
    case ManagerRegistry::TK_COIN_MAKER:
        return 24884;
    // GiveGiftToPlayer skips tracking on 0, so a new template kind stays unrecorded until it gets
    // a case here.
    default:
        return 0;
    }
}

// The draw has already granted the gift: it is only recorded here, never granted a second time.
void GiveGiftToPlayer(ScriptArgs& args, ScriptResult&, void*) {
    GameServices* game = GameServices::Get();
    const Shop* shop = game ? game->GetShop() : nullptr;
    if (shop) {
        const ShopItem item = shop->GetItem(TextArg(args, 0));
        // FindTemplate sets the kind along with the template it returns; TK_NONE stays when the
        // item has no contents and no lookup runs.
        int32_t kind = ManagerRegistry::TK_NONE;
        // Only the first entry of the contents is looked up, so a gift with several entries is
        // recorded by that one. The empty test must come first, since front() on an empty
        // container is undefined.
        const EntityTemplate* found =
            item.GetContents().empty() ? nullptr
                                       : game->GetManagers().FindTemplate(item.GetContents().front(), kind);
        if (found && TrackingCode(kind) != 0)
            TrackingEvents::TrackItemAcquired(found->GetNumericId(), TrackingCode(kind), true, 0, 0);
    }
    // Sent even when the shop or the template was not found, so the win requirement does not
    // depend on tracking.
    RequirementEvent(kLotteryWinRequirement).Send();
}

void HideBellIcon(ScriptArgs&, ScriptResult&, void*) {
    Lottery::GetInstance().SetBellIconHidden(true);
}

} // namespace

// Each function gets `machine` as its context and some dereference it unchecked, so it must not be
// null and must live as long as the script can call them.
void RegisterLotteryApi(ScriptFunctionRegistry& functions, LotteryStateMachine* machine) {
    const struct {
        const char* name;
        ScriptFunction function;
    } api[] = {
        {"API_PlayBellAnimation", PlayBellAnimation},
        {"API_PlayBoatAnimation", PlayBoatAnimation},
        {"API_PlayCameraAnimation", PlayCameraAnimation},
        {"API_CheckIfPlayerHasFreePick", CheckIfPlayerHasFreePick},
        {"API_CheckIfEnoughResource", CheckIfEnoughResource},
        {"API_ShowLotteryDialogPayForBoat", ShowLotteryDialogPayForBoat},
        {"API_HideLotteryDialogPayForBoat", IgnoreLotteryCall},
        {"API_ShowLotteryGiftConfirmation", ShowLotteryGiftConfirmation},
        {"API_HideLotteryGiftConfirmation", HideLotteryGiftConfirmation},
        {"API_ShowLotteryDialogChooseLevel", ShowLotteryDialogChooseLevel},
        {"API_HideLotteryDialogChooseLevel", IgnoreLotteryCall},
        {"API_ShowHardCurrencyStore", ShowHardCurrencyStore},
        {"API_HideHardCurrencyStore", IgnoreLotteryCall},
        {"API_ShowQuitButton", ShowQuitButton},
        {"API_HideQuitButton", HideQuitButton},
        {"API_ShowTopBar", ShowTopBar},
        {"API_HideTopBar", HideTopBar},
        {"API_ShowBellReadyToRingFx", ShowBellReadyToRingFx},
        {"API_HideBellReadyToRingFx", HideBellReadyToRingFx},
        {"API_PickGift", PickGift},
        {"API_ShowCard", ShowCard},
        {"API_HideCard", HideCard},
        {"API_GiveGiftToPlayer", GiveGiftToPlayer},
        {"API_PauseGame", IgnoreLotteryCall},
        {"API_UnpauseGame", IgnoreLotteryCall},
        {"API_HideBellIcon", HideBellIcon},
    };
    // The table itself ends with this function, but the names are string literals and the
    // functions are static, so pointers to them stay valid afterwards.
    for (const auto& entry : api)
        functions.Register(entry.name, entry.function, machine);
}
