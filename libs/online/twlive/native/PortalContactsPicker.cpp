#include "online/twlive/native/PortalContactsPicker.h"

#include "online/twlive/native/ContactNames.h"
#include "online/twlive/native/PortalScreen.h"

#include <algorithm>
#include <numeric>

namespace twlive {
namespace {

struct PickerFrames {
    platform::Rect container, table, searchBar;
    float checkMarkX;
};
constexpr PickerFrames kPhoneFrames{{0, 50, 320, 480}, {0, 50, 320, 380}, {0, 0, 320, 50}, 270};
constexpr PickerFrames kPadPortrait{{0, 50, 768, 974}, {0, 50, 768, 924}, {0, 0, 768, 50}, 720};
constexpr PickerFrames kPadLandscape{{0, 50, 1024, 718}, {0, 50, 1024, 668}, {0, 0, 1024, 50}, 980};
constexpr float kRowHeight = 44;
constexpr float kCheckMarkSize = 20;
constexpr platform::Colour kOverlayGrey{0.5f, 0.5f, 0.5f, 1};
constexpr float kOverlayAlpha = 0.5f;

const PickerFrames& framesFor(bool iPad, bool portrait) {
    return !iPad ? kPhoneFrames : portrait ? kPadPortrait : kPadLandscape;
}

std::string nameOf(const platform::AddressBookPerson& person) {
    return contactDisplayName(person);
}

} // namespace

PortalContactsPicker::PortalContactsPicker(PortalScreen& portal, std::vector<Contact> contacts,
                                           int32_t detail, bool portrait)
    : portal_(portal), contacts_(std::move(contacts)), detail_(detail), portrait_(portrait) {
    for (size_t i = 0; i < contacts_.size(); ++i)
        sections_[letterSectionOf(nameOf(contacts_[i]))].push_back(i);
    tableData_.resize(contacts_.size());
    std::iota(tableData_.begin(), tableData_.end(), size_t(0));
    checkBox_ = portal_.loadImageFromRes("selected_check.png").value_or(platform::Image{});
    container_.addSubview(&table_);
    container_.addSubview(&searchBar_);
    searchBar_.setDelegate(this);
    table_.setDataSource(this);
    overlay_.setBackgroundColour(kOverlayGrey);
    overlay_.setAlpha(kOverlayAlpha);
    overlay_.setAction([this] { searchBarCancelButtonClicked(searchBar_); });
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

size_t PortalContactsPicker::numberOfSections() {
    return searching_ ? 1 : kLetterSections;
}

size_t PortalContactsPicker::numberOfRows(size_t section) {
    return searching_ ? tableData_.size() : sections_[section].size();
}

std::string PortalContactsPicker::titleForHeader(size_t section) {
    return searching_ ? "" : letterSectionTitles()[section];
}

std::optional<std::vector<std::string>> PortalContactsPicker::sectionIndexTitles() {
    if (searching_) return std::nullopt;
    const auto& titles = letterSectionTitles();
    return std::vector<std::string>(titles.begin(), titles.end());
}

size_t PortalContactsPicker::indexAt(const platform::IndexPath& path) const {
    return searching_ ? tableData_[path.row] : sections_[path.section][path.row];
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
    mark->setCenter({f.checkMarkX, kRowHeight / 2});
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

void PortalContactsPicker::showFullList(bool selectable) {
    searching_ = false;
    letUserSelectRow_ = selectable;
    table_.setScrollEnabled(selectable);
    tableData_.resize(contacts_.size());
    std::iota(tableData_.begin(), tableData_.end(), size_t(0));
    table_.reloadData();
}

void PortalContactsPicker::searchBarTextDidBeginEditing(platform::SearchBar& bar) {
    searching_ = true;
    bar.setShowsCancelButton(false);
    bar.setAutocorrection(false);
    table_.setScrollEnabled(false);
    letUserSelectRow_ = false;
    const platform::Rect frame = container_.frame();
    overlay_.setFrame({0, float(int(table_.frame().y)), frame.width, frame.height});
    container_.addSubview(&overlay_);
}

void PortalContactsPicker::searchBarTextDidChange(platform::SearchBar&, const std::string& text) {
    if (text.empty()) {
        container_.addSubview(&overlay_);
        return showFullList(false);
    }
    searching_ = true;
    letUserSelectRow_ = true;
    table_.setScrollEnabled(true);
    overlay_.removeFromSuperview();
    std::vector<size_t> all(contacts_.size());
    std::iota(all.begin(), all.end(), size_t(0));
    tableData_ = matchingItems(all, text, [this](size_t index) { return nameOf(contacts_[index]); });
    table_.reloadData();
}

void PortalContactsPicker::searchBarTextDidEndEditing(platform::SearchBar& bar) {
    bar.setShowsCancelButton(false);
    searching_ = false;
    overlay_.removeFromSuperview();
}

void PortalContactsPicker::searchBarCancelButtonClicked(platform::SearchBar& bar) {
    showFullList(true);
    bar.setText("");
    bar.resignFirstResponder();
    overlay_.removeFromSuperview();
}

} // namespace twlive
