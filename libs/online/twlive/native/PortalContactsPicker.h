#pragma once

#include "online/twlive/native/LetterSections.h"
#include "platform/addressbook/AddressBook.h"
#include "platform/ui/TableView.h"

#include <array>
#include <cstdint>
#include <vector>

namespace twlive {

class PortalScreen;

// The address-book contacts in 27 letter sections with a search field; the player checks people,
// whom the owner reads back as `selectedItems`.
class PortalContactsPicker : private platform::TableViewDataSource, private platform::SearchBarDelegate {
public:
    enum Detail : int32_t { kNoDetail = 0, kEmail = 1, kPhone = 2 };
    static constexpr int kCheckMarkTag = 1001;
    using Contact = platform::AddressBookPerson;

    // The contacts, already in the order to show; the sections are built at once.
    PortalContactsPicker(PortalScreen& portal, std::vector<Contact> contacts, int32_t detail, bool portrait);

    platform::View& view() { return container_; }
    platform::TableView& table() { return table_; }
    platform::SearchBar& searchBar() { return searchBar_; }
    // The grey cover over the table while the search field is focused and empty; touching it cancels.
    platform::Button& overlay() { return overlay_; }
    bool isSearching() const { return searching_; }
    // The checked contacts, in checking order (indices into the handed list).
    std::vector<Contact> selectedItems() const;
    void updateOrientation(bool portrait);

private:
    void layOut();
    void showFullList(bool selectable);
    const Contact& contactAt(const platform::IndexPath& path) const;
    size_t indexAt(const platform::IndexPath& path) const;
    void setCheckMark(platform::TableCell& cell, bool checked);

    size_t numberOfSections() override;
    size_t numberOfRows(size_t section) override;
    std::string titleForHeader(size_t section) override;
    std::optional<std::vector<std::string>> sectionIndexTitles() override;
    void fillCell(platform::TableCell& cell, const platform::IndexPath& path) override;
    bool willSelectRow(const platform::IndexPath&) override { return letUserSelectRow_; }
    void didSelectRow(platform::TableCell& cell, const platform::IndexPath& path) override;
    void searchBarTextDidBeginEditing(platform::SearchBar& bar) override;
    void searchBarTextDidChange(platform::SearchBar& bar, const std::string& text) override;
    void searchBarTextDidEndEditing(platform::SearchBar& bar) override;
    void searchBarCancelButtonClicked(platform::SearchBar& bar) override;

    PortalScreen& portal_;
    const std::vector<Contact> contacts_;
    const int32_t detail_;
    bool portrait_;
    std::array<std::vector<size_t>, kLetterSections> sections_; // indices into contacts_
    std::vector<size_t> tableData_;
    std::vector<size_t> selected_;
    bool searching_ = false, letUserSelectRow_ = true;
    platform::View container_;
    platform::SearchBar searchBar_;
    platform::TableView table_;
    platform::Button overlay_;
    platform::Image checkBox_;
};

} // namespace twlive
