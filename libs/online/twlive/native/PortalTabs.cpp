/*
 * Answers taps on the portal's footer tabs and on its edit, add-friends and info buttons. A tap is
 * matched by button address to a page path, which goes into currentAddress_ before gotoUrlAddress
 * is called. For a footer tap, selectTab then moves the highlight and sets the icon, caption and
 * title, with nCurrentPage_ remembering the highlighted tab between taps.
 */
#include "online/twlive/native/PortalScreen.h"
#include "online/twlive/native/PortalTexts.h"

namespace twlive {
namespace {

constexpr size_t kHomeTab = 0;
constexpr int32_t kNoTransition = 0, kFromTheTop = 3;

} // namespace

void PortalScreen::footerActionMethod(const platform::Button* sender) {
    if (!views_) return;
    PortalViews& v = *views_;
    connectionWasOk_ = true;
    v.backLabel.setHidden(true);
    v.back.setHidden(true);
    v.back.setEnabled(false);
    takePageButtonsAway(false);
    // A sender that matches no tab, null included, leaves this at Home: Home is then highlighted,
    // but currentAddress_ stays as it was and no page is requested.
    size_t tab = kHomeTab;
    for (size_t candidate = 1; candidate < kPortalTabs; ++candidate)
        if (sender == &v.tabs[candidate]) tab = candidate;
    if (tab != kHomeTab) {
        nTransition_ = kNoTransition;
    } else if (sender == &v.tabs[kHomeTab]) {
        v.content.addSubview(&v.close);
        showCloseButton_ = true;
    }
    if (tab != kHomeTab || sender == &v.tabs[kHomeTab]) {
        currentAddress_ = portalAddress(portalTab(tab).path);
        gotoUrlAddress(true);
    }
    selectTab(tab, v.tabs[tab]);
}

void PortalScreen::selectTab(size_t tab, const platform::Button& button) {
    PortalViews& v = *views_;
    for (platform::ImageView& image : v.unselected)
        image.setHidden(false);
    v.unselected[tab].setHidden(true);
    // A second tap on the current tab ends here, after the images are set; footerActionMethod has
    // already requested its page again.
    if (int32_t(tab) == nCurrentPage_) return;
    // Needs the old index, so it must run before nCurrentPage_ is overwritten below.
    resetButtonsImage(nCurrentPage_);
    v.icons[tab].setImage(loadImageFromRes(portalTab(tab).icon).value_or(platform::Image{}));
    v.selected.setCenter(button.geometry().center);
    v.captions[tab].setTextColour(kWhiteText);
    v.title.setText(portalText(portalTab(tab).title, languageIndex_));
    nCurrentPage_ = int32_t(tab);
}

void PortalScreen::reloadHomePage() {
    if (views_) footerActionMethod(&views_->tabs[kHomeTab]);
}

void PortalScreen::resetButtonsImage(int32_t tab) {
    // An index that is no tab, such as -1, is ignored, so selectTab can pass nCurrentPage_
    // unchecked.
    if (views_ && tab >= 0 && size_t(tab) < kPortalTabs)
        views_->captions[size_t(tab)].setTextColour(kInactiveTab);
}

void PortalScreen::openLink(const platform::Button* sender) {
    if (!views_) return;
    PortalViews& v = *views_;
    const struct {
        platform::Button* button;
        const char* path;
    } links[] = {{&v.edit, "/twlive/account/edit/"},
                 {&v.addFriends, "/twlive/friends/add-friends/"},
                 {&v.info, "/twlive/info/"}};
    for (const auto& link : links) {
        if (sender != link.button) continue;
        nTransition_ = kFromTheTop;
        currentAddress_ = portalAddress(link.path);
        gotoUrlAddress(false);
        link.button->removeFromSuperview();
    }
}

} // namespace twlive
