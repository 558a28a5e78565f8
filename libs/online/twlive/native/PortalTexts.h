#pragma once

#include <cstddef>
#include <cstdint>

// The native portal's own texts in the ten portal languages (index 0 to 9: EN FR DE IT SP JP KR CN
// BR RU). The language codes and the connection and OK texts are the shell's (`portalLanguage`).
namespace twlive {

enum class PortalText {
    Title,
    Edit,
    Home,
    Inbox,
    Friends,
    Games,
    NoRecipient,
    NoCamera,
    EmptyMessage,
    Done,
    Cancel,
    Interact,
    Email,
    Send,
    Recommend,
    SendMessage,
    ChooseMail,
    NewMessage,
    Compare,
    Invite,
    DeleteFriend,
    AddFriend,
    Rate,
    ThumbsUp,
    ThumbsDown,
    Count
};

// The text of the row at the language index; index 0's text for an index outside 0 to 9.
const char* portalText(PortalText row, int32_t languageIndex);

// A footer tab's portal page, icon and title (index 0 to 3: Home, Inbox, Friends, Games).
struct PortalTab {
    const char* path;
    const char* icon;
    PortalText title;
};
const PortalTab& portalTab(size_t index);

} // namespace twlive
