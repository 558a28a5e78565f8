#include "online/twlive/native/PortalContactsPicker.h"

#include "online/twlive/native/ContactNames.h"
#include "online/twlive/native/PortalScreen.h"

#include <algorithm>

namespace twlive {
namespace {

struct PickerFrames {
    platform::Rect container, table, searchBar;
    float checkMarkX;
};
constexpr PickerFrames kPickerPhoneFrames{{0, 50, 320, 480}, {0, 50, 320, 380}, {0, 0, 320, 50}, 270};
constexpr PickerFrames kPickerPadPortrait{{0, 50, 768, 974}, {0, 50, 768, 924}, {0, 0, 768, 50}, 720};
constexpr PickerFrames kPickerPadLandscape{{0, 50, 1024, 718}, {0, 50, 1024, 668}, {0, 0, 1024, 50}, 980};
constexpr float kPickerRowHeight = 44;
constexpr float kCheckMarkSize = 20;

const PickerFrames& framesFor(bool iPad, bool portrait) {
    return !iPad ? kPickerPhoneFrames : portrait ? kPickerPadPortrait : kPickerPadLandscape;
}

std::string nameOf(const platform::AddressBookPerson& person) {
    return contactDisplayName(person);
}

std::vector<std::string> namesOf(const std::vector<platform::AddressBookPerson>& people) {
    std::vector<std::string> names;
    for (const platform::AddressBookPerson& person : people)
        names.push_back(nameOf(person));
    return names;
}

} // namespace

PortalContactsPicker::PortalContactsPicker(PortalScreen& portal, std::vector<Contact> contacts,
                                           int32_t detail, bool portrait)
    : LetterSectionList(namesOf(contacts)), portal_(portal), contacts_(std::move(contacts)), detail_(detail),
      portrait_(portrait) {
    checkBox_ = portal_.loadImageFromRes("selected_check.png").value_or(platform::Image{});
    layOut();
    table_.reloadData();
}

void PortalContactsPicker::layOut() {
    const PickerFrames& f = framesFor(portal_.isIPad(), portrait_);
    container_.setFrame(f.container);
    table_.setFrame(f.table);
    searchBar_.setFrame(f.searchBar);
}

void PortalContactsPicker::updateOrientation(bool portrait) {
    portrait_ = portrait;
    table_.reloadData();
    layOut();
}

std::vector<PortalContactsPicker::Contact> PortalContactsPicker::selectedItems() const {
    std::vector<Contact> selected;
    for (size_t index : selected_)
        selected.push_back(contacts_[index]);
    return selected;
}

const PortalContactsPicker::Contact& PortalContactsPicker::contactAt(const platform::IndexPath& path) const {
    return contacts_[indexAt(path)];
}

void PortalContactsPicker::setCheckMark(platform::TableCell& cell, bool checked) {
    cell.removeTagged(kCheckMarkTag);
    if (!checked) return;
    const PickerFrames& f = framesFor(portal_.isIPad(), portrait_);
    auto mark = std::make_unique<platform::ImageView>();
    mark->setImage(checkBox_);
    mark->setBounds(kCheckMarkSize, kCheckMarkSize);
    mark->setCenter({f.checkMarkX, kPickerRowHeight / 2});
    cell.addTagged(kCheckMarkTag, std::move(mark));
}

void PortalContactsPicker::fillCell(platform::TableCell& cell, const platform::IndexPath& path) {
    const Contact& contact = contactAt(path);
    cell.textLabel().setText(nameOf(contact));
    const std::vector<std::optional<std::string>>* values = detail_ == kEmail   ? &contact.emails
                                                            : detail_ == kPhone ? &contact.phones
                                                                                : nullptr;
    cell.detailTextLabel().setText(values && !values->empty() ? values->front().value_or("") : "");
    cell.setSelectionHighlight(false);
    const size_t index = indexAt(path);
    setCheckMark(cell, std::find(selected_.begin(), selected_.end(), index) != selected_.end());
}

void PortalContactsPicker::didSelectRow(platform::TableCell& cell, const platform::IndexPath& path) {
    const size_t index = indexAt(path);
    const auto at = std::find(selected_.begin(), selected_.end(), index);
    const bool checked = at == selected_.end();
    if (checked)
        selected_.push_back(index);
    else
        selected_.erase(at);
    setCheckMark(cell, checked);
}

} // namespace twlive
