/*
 * Turns mailbox messages into the records the bag movie lists. ReadInboxMessages picks the shown
 * messages out of FriendMail, and BuildInboxEntry makes one record of each; the callers join the
 * two steps. Members that do not apply are mostly left unset instead of being set to an empty
 * value, so whoever reads a record has to expect gaps.
 */
#include "game/ui/baginbox/InboxEntries.h"

#include "core/constants/ConstantsTable.h"
#include "core/localization/LocalizationService.h"
#include "core/services/GameServices.h"
#include "core/strings/ReplaceAll.h"
#include "game/economy/Shop.h"
#include "game/social/MailInbox.h"
#include "game/ui/common/NativeObjects.h"

#include "lumora/video/ITexture.h"
#include "plume/base/HostInterface.h"

#include <array>

namespace {

constexpr char kPlayerNameMark[] = "#PLAYERNAME#";
constexpr int32_t kButtonTexts = 1;

// The label and the background of the answer button of kinds 0 to 3.
struct AnswerButton {
    int32_t labelEntry;
    int32_t background;
};
// Indexed by the message's kind, so the rows have to stay in the order of the kinds. A new kind
// needs a row here as well as a wider range test in BuildInboxEntry. Kind 2 takes label entry 53
// and background 0.
constexpr std::array<AnswerButton, 4> kAnswerButtons{{{52, 1}, {58, 0}, {53, 0}, {158, 1}}};

// The position of a constant here is the "gift_currency" number in the record, so the order
// matters.
const std::array<ConstantId, 3> kCurrencyGifts{ConstantId::CurrencyGift2, ConstantId::CurrencyGift4,
                                               ConstantId::CurrencyGift6};

// The currency 0 to 2 of a gift id; -1 for an item.
int32_t giftCurrency(const std::string& giftId) {
    for (size_t i = 0; i < kCurrencyGifts.size(); ++i)
        if (giftId == ConstantsTable::GetInstance().Get(kCurrencyGifts[i]).GetString()) return int32_t(i);
    return -1;
}

std::string itemIconPath(const std::string& itemId) {
    GameServices* game = GameServices::Get();
    const Shop* shop = game ? game->GetShop() : nullptr;
    if (!shop) return std::string();
    // An id the shop does not list gets a default item of another id.
    const ShopItem& item = shop->GetItem(itemId);
    return item.GetId() == itemId ? item.GetIconPath() : std::string();
}

// A gift is either a currency or an item, and each branch sets both visibility flags so that only
// one of the two pictures shows. With an empty gift id, or an item without an icon path, none of
// the gift members is set.
void setGift(MovieRecord& entry, const InboxMessage& message) {
    if (message.giftId.empty()) return;
    const int32_t currency = giftCurrency(message.giftId);
    if (currency >= 0) {
        entry.Set("gift_currency", currency)
            .Set("gift_currency_visible", true)
            .Set("gift_amount", message.giftAmount)
            .Set("gift_dynamic_icon_visible", false);
        return;
    }
    const std::string icon = itemIconPath(message.giftId);
    if (icon.empty()) return;
    entry.Set("gift_currency_visible", false)
        .Set("gift_dynamic_icon_path", icon)
        .Set("gift_dynamic_icon_visible", true);
}

std::string localizedText(int32_t textId) {
    GameServices* game = GameServices::Get();
    const LocalizationService* texts = game ? game->GetLocalizationService() : nullptr;
    return texts ? texts->GetString(uint32_t(textId)) : std::string();
}

// Whether the Flash host can load the picture.
bool hostHasPicture(const std::string& path) {
    plume::HostInterface* host = plume::getHostInterface();
    plume::HostInterface::Size size;
    lumora::video::ITexture* picture =
        host && !path.empty() ? host->findTexture(path.c_str(), &size) : nullptr;
    // The lookup hands over a reference that has to be released. Only the picture's presence
    // matters, so it is dropped at once, and afterwards the pointer is merely compared with null.
    if (picture) picture->drop();
    return picture != nullptr;
}

} // namespace

MovieRecord BuildInboxEntry(const InboxMessage& message) {
    MovieRecord entry;
    // An empty path counts as a picture the host does not have, so it also leads to the default
    // avatar.
    const std::string picture =
        hostHasPicture(message.picture)
            ? message.picture
            : ConstantsTable::GetInstance().Get(ConstantId::DefaultAvatar).GetString();
    if (!picture.empty()) entry.Set("icon", picture);
    setGift(entry, message);
    // kNoTextId marks a message that brings its own text; any other id is localized. The name goes
    // in after that choice, so the mark works in both kinds of text: with the sender "Player1",
    // "#PLAYERNAME# sent a gift" becomes "Player1 sent a gift".
    const std::string text =
        ReplaceAll(message.textId == InboxMessage::kNoTextId ? message.text : localizedText(message.textId),
                   kPlayerNameMark, message.senderName);
    if (!text.empty()) entry.Set("message", text);
    // The kind becomes an array index below, so a value outside the table has to be caught first.
    // Such a message is still listed, but without an answer button.
    if (message.kind < InboxMessage::kGift || message.kind > InboxMessage::kNotice) {
        entry.Set("send_visible", false);
    } else {
        const AnswerButton& button = kAnswerButtons[size_t(message.kind)];
        entry.Set("send_label", GameText(kButtonTexts, button.labelEntry))
            .Set("send_bg", button.background)
            .Set("send_visible", true);
    }
    return entry.Set("uid", message.id);
}

std::vector<InboxMessage> ReadInboxMessages() {
    std::vector<InboxMessage> messages;
    GameServices* game = GameServices::Get();
    const FriendMail* inbox = game ? &game->GetFriendMail() : nullptr;
    for (size_t i = 0; inbox && i < inbox->GetMessageCount(); ++i) {
        InboxMessage message;
        // Hidden messages are not read at all, and one whose reading fails is left out. A new
        // message object on each turn keeps fields of the previous one from carrying over.
        if (inbox->IsShown(i) && inbox->ReadMessage(i, message)) messages.push_back(message);
    }
    return messages;
}
