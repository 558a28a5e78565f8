#pragma once

#include "online/twlive/native/FacebookFriend.h"
#include "online/twlive/native/LetterSectionList.h"

#include <vector>

namespace twlive {

class PortalScreen;

// The Facebook friends who use the portal, with their pictures, in letter sections with a search
// field; a list to look at: a tap starts nothing and "Back" closes it.
class FacebookFriendsTable : public LetterSectionList {
public:
    static constexpr int kPictureSize = 40;

    // The friends in the order to show; the sections are built at once.
    FacebookFriendsTable(PortalScreen& portal, std::vector<FacebookFriend> friends);

    const std::vector<FacebookFriend>& listOfItems() const { return friends_; }
    platform::Label& title() { return title_; }
    platform::Button& backButton() { return back_; }

private:
    void fillCell(platform::TableCell& cell, const platform::IndexPath& path) override;

    const std::vector<FacebookFriend> friends_;
    platform::View navigationBar_;
    platform::Label title_, backTitle_;
    platform::Button back_;
};

} // namespace twlive
