#include "online/twlive/native/FacebookFriendsTable.h"

#include "online/twlive/native/PortalAvatarChooser.h"
#include "online/twlive/native/PortalScreen.h"

namespace twlive {
namespace {

constexpr float kPhoneWidth = 320, kPadWidth = 768;
constexpr float kPhoneHeight = 480, kPadHeight = 1024;
constexpr float kBarHeight = 50;
constexpr float kTableTop = 100, kTableHeight = 380;
constexpr platform::Rect kBackButton{5, 10, 60, 30};

std::vector<std::string> namesOf(const std::vector<FacebookFriend>& friends) {
    std::vector<std::string> names;
    for (const FacebookFriend& person : friends)
        names.push_back(person.name);
    return names;
}

} // namespace

FacebookFriendsTable::FacebookFriendsTable(PortalScreen& portal, std::vector<FacebookFriend> friends)
    : LetterSectionList(namesOf(friends)), friends_(std::move(friends)) {
    const float width = portal.isIPad() ? kPadWidth : kPhoneWidth;
    container_.setFrame({0, 0, width, portal.isIPad() ? kPadHeight : kPhoneHeight});
    navigationBar_.setFrame({0, 0, width, kBarHeight});
    searchBar_.setFrame({0, kBarHeight, width, kBarHeight});
    table_.setFrame({0, kTableTop, width, kTableHeight});
    title_.setText("Facebook friends");
    title_.setFrame({0, 0, width, kBarHeight});
    backTitle_.setText("Back");
    backTitle_.setFrame({0, 0, kBackButton.width, kBackButton.height});
    back_.setFrame(kBackButton);
    back_.addSubview(&backTitle_);
    back_.setAction([this] { container_.removeFromSuperview(); });
    navigationBar_.addSubview(&title_);
    navigationBar_.addSubview(&back_);
    container_.addSubview(&navigationBar_);
    table_.reloadData();
}

void FacebookFriendsTable::fillCell(platform::TableCell& cell, const platform::IndexPath& path) {
    const FacebookFriend& person = friends_[indexAt(path)];
    cell.textLabel().setText(person.name);
    cell.setSelectionHighlight(false);
    const bool picture = PortalScreen::isFW3() && !person.pictureImage.empty();
    cell.imageView().setImage(
        picture ? PortalAvatarChooser::ResizeImage(person.pictureImage, kPictureSize, kPictureSize)
                : platform::Image{});
}

} // namespace twlive
